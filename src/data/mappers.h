#pragma once

#include "data/models/auth_state.h"
#include "data/models/user_info.h"

#include <optional>

namespace brevalo::Mappers {

inline AuthenticationState tokenToAuthState(const std::optional<Token>& token)
{
    return token ? AuthenticationState::authenticated(*token) : AuthenticationState::unauthenticated();
}

inline UserInfo profilerAndTeamsToUserInfo(const Profile& profile, const QList<Team>& teams)
{
    return UserInfo::create([&](UserInfo::Builder& b) {
        b.profile = profile;
        b.team = teams;
    });
}

} // namespace brevalo::Mappers
