#pragma once

#include "data/models/app_options.h"
#include "data/models/auth_state.h"
#include "utils/streams/stream.h"

#include <memory>

namespace brevalo {

class GetAppOptionsStreamUseCase;
class GetAuthStateStreamUseCase;
class GetUserInfoStreamUseCase;
class SaveDeviceInfoUseCase;

// The application-wide state: which page the authentication state asks for, the stored app options, and
// the registration of this computer each time a user becomes known.
class AppBloc {
public:
    AppBloc(std::shared_ptr<GetAuthStateStreamUseCase> authState,
            std::shared_ptr<GetAppOptionsStreamUseCase> appOptions, std::shared_ptr<GetUserInfoStreamUseCase> userInfo,
            std::shared_ptr<SaveDeviceInfoUseCase> saveDeviceInfo);
    ~AppBloc();

    AppBloc(const AppBloc&) = delete;
    AppBloc& operator=(const AppBloc&) = delete;

    const rx::Stream<AuthenticationState>& authStateStream() const { return authState_; }
    const rx::Stream<AppOptions>& appOptionsStream() const { return appOptions_; }

    void dispose();

private:
    rx::Stream<AuthenticationState> authState_;
    rx::Stream<AppOptions> appOptions_;
    rx::Subscription registration_;
};

} // namespace brevalo
