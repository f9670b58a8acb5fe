#pragma once

#include "data/models/auth_state.h"
#include "data/models/user_info.h"
#include "utils/streams/stream.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace brevalo {

// The signed-in account: sign-in and sign-out, the authentication state, the profile with the team the
// program works in, and the registration of this computer.
class UserRepository {
public:
    virtual ~UserRepository() = default;

    virtual QCoro::Task<> login(QString username, QString password) = 0;
    // Sends nothing: the stored sign-in is forgotten.
    virtual QCoro::Task<> logout() = 0;
    virtual QCoro::Task<UserInfo> loadUserInfo() = 0;
    virtual QCoro::Task<UserInfo> loadAndSaveUserInfo() = 0;
    // The service's answer; false where this platform has no device description.
    virtual QCoro::Task<bool> saveDeviceInfo() = 0;
    virtual QCoro::Task<AuthenticationState> authenticationState() = 0;
    // Replays the current state, then each change of its kind: a token renewal is no change (the views and
    // the session follow the kind alone).
    virtual rx::Stream<AuthenticationState> authenticationStateStream() = 0;
    virtual rx::Stream<std::optional<UserInfo>> userInfoStream() = 0;
};

} // namespace brevalo
