#include "ui/root/app_bloc.h"

#include "domain/get_app_options_stream_use_case.h"
#include "domain/get_auth_state_stream_use_case.h"
#include "domain/get_user_info_stream_use_case.h"
#include "domain/save_device_info_use_case.h"
#include "ui/common/view_services.h"
#include "utils/log_categories.h"

namespace brevalo {

AppBloc::AppBloc(QObject* parent) : ViewModel(parent) {}

AppBloc::AppBloc(std::shared_ptr<GetAuthStateStreamUseCase> authState,
                 std::shared_ptr<GetAppOptionsStreamUseCase> appOptions,
                 std::shared_ptr<GetUserInfoStreamUseCase> userInfo,
                 std::shared_ptr<SaveDeviceInfoUseCase> saveDeviceInfo, QObject* parent)
    : ViewModel(parent)
{
    start(std::move(authState), std::move(appOptions), std::move(userInfo), std::move(saveDeviceInfo));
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

void AppBloc::start(std::shared_ptr<GetAuthStateStreamUseCase> authState,
                    std::shared_ptr<GetAppOptionsStreamUseCase> appOptions,
                    std::shared_ptr<GetUserInfoStreamUseCase> userInfo,
                    std::shared_ptr<SaveDeviceInfoUseCase> saveDeviceInfo)
{
    authState_ = authState->call();
    appOptions_ = appOptions->call();
    // Registers once per change of the user to known (after a sign-in, or once the stored user's profile
    // has loaded); registrations run side by side and their results are not looked at.
    registration_ = userInfo->call()
                        .map([](const std::optional<UserInfo>& user) { return user.has_value(); })
                        .distinct()
                        .where([](bool known) { return known; })
                        .flatMap([saveDeviceInfo](bool) { return saveDeviceInfo->call(voidParams); })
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
