#include "ui/root/app_view_model.h"

#include "app/app_bloc.h"
#include "utils/log_categories.h"

namespace brevalo {

AppViewModel::AppViewModel(QObject* parent) : ViewModel(parent) {}

AppViewModel::~AppViewModel()
{
    authState_.cancel();
}

void AppViewModel::componentComplete()
{
    QMetaObject::invokeMethod(
        this, [this] { ViewModel::componentComplete(); }, Qt::QueuedConnection);
}

void AppViewModel::start(const ViewServices& services)
{
    if (services.appBloc)
        start(services.appBloc());
}

void AppViewModel::start(std::unique_ptr<AppBloc> bloc)
{
    bloc_ = std::move(bloc);
    // Errors keep the current page.
    authState_ = bloc_->authStateStream().listen(
        [this](const AuthenticationState& state) {
            qCDebug(lcUi).noquote() << "App authenticationState =" << state.toText();
            Q_EMIT pageRequested(routeFor(state));
        },
        [](const rx::Error&) {});
}

AppRouter::Route AppViewModel::routeFor(const AuthenticationState& state)
{
    return state.isAuthenticated() ? AppRouter::Route::Home : AppRouter::Route::Login;
}

} // namespace brevalo
