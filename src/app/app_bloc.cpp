#include "app/app_bloc.h"

#include "domain/get_app_options_stream_use_case.h"
#include "domain/get_auth_state_stream_use_case.h"
#include "domain/get_user_info_stream_use_case.h"
#include "domain/save_device_info_use_case.h"

namespace brevalo {

AppBloc::AppBloc(std::shared_ptr<GetAuthStateStreamUseCase> authState,
                 std::shared_ptr<GetAppOptionsStreamUseCase> appOptions,
                 std::shared_ptr<GetUserInfoStreamUseCase> userInfo,
                 std::shared_ptr<SaveDeviceInfoUseCase> saveDeviceInfo)
    : authState_(authState->call()), appOptions_(appOptions->call())
{
    // Registers once per change of the user to known (after a sign-in, or once the stored user's profile
    // has loaded); registrations run side by side and their results are not looked at.
    registration_ = userInfo->call()
                        .map([](const std::optional<UserInfo>& user) { return user.has_value(); })
                        .distinct()
                        .where([](bool known) { return known; })
                        .flatMap([saveDeviceInfo](bool) { return saveDeviceInfo->call(voidParams); })
                        .listen([](const Result<bool>&) {});
}

AppBloc::~AppBloc()
{
    dispose();
}

void AppBloc::dispose()
{
    registration_.cancel();
}

} // namespace brevalo
