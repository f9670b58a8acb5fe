#pragma once

#include "data/exceptions/error_value.h"
#include "data/models/user_info.h"

#include <variant>

namespace brevalo {

struct UserLoading {
    bool operator==(const UserLoading&) const = default;
};

struct UserLoaded {
    UserInfo userInfo;
    bool operator==(const UserLoaded&) const = default;
};

struct UserError {
    ErrorValue error;
    bool operator==(const UserError&) const = default;
};

// The user information as the home screen shows it: being loaded, loaded, or failed.
using UserState = std::variant<UserLoading, UserLoaded, UserError>;

} // namespace brevalo
