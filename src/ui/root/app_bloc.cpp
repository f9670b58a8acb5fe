#include "ui/root/app_bloc.h"

#include "data/local/settings.h"
#include "data/repositories/user_repository.h"
#include "domain/use_case_callable.h"
#include "ui/common/view_services.h"
#include "utils/log_categories.h"

namespace brevalo {

AppBloc::AppBloc(QObject* parent) : ViewModel(parent) {}

AppBloc::AppBloc(std::shared_ptr<UserRepository> users, std::shared_ptr<Settings> settings, QObject* parent)
    : ViewModel(parent)
{
    start(std::move(users), std::move(settings));
}

AppBloc::~AppBloc()
{
    dispose();
}

void AppBloc::componentComplete()
{
    QMetaObject::invokeMethod(
        this, [this] { ViewModel::componentComplete(); }, Qt::QueuedConnection);
}

void AppBloc::start(const ViewServices& services)
{
    if (services.startApp)
        services.startApp(*this);
}

void AppBloc::start(std::shared_ptr<UserRepository> users, std::shared_ptr<Settings> settings)
{
    authState_ = users->authenticationStateStream();
    appOptions_ = settings->appOptions.valueStream();
    // Registers once per change of the user to known (after a sign-in, or once the stored user's profile
    // has loaded); registrations run side by side and their results are not looked at.
    registration_ = users->userInfoStream()
                        .map([](const std::optional<UserInfo>& user) { return user.has_value(); })
                        .distinct()
                        .where([](bool known) { return known; })
                        .flatMap([users](bool) { return resultOf<bool>([users] { return users->saveDeviceInfo(); }); })
                        .listen([](const Result<bool>&) {});
    // Errors keep the current page.
    pages_ = authState_.listen(
        [this](const AuthenticationState& state) {
            qCDebug(lcUi).noquote() << "App authenticationState =" << state.toText();
            Q_EMIT pageRequested(routeFor(state));
        },
        [](const rx::Error&) {});
}

AppRouter::Route AppBloc::routeFor(const AuthenticationState& state)
{
    return state.isAuthenticated() ? AppRouter::Route::Home : AppRouter::Route::Login;
}

void AppBloc::dispose()
{
    pages_.cancel();
    registration_.cancel();
}

} // namespace brevalo
