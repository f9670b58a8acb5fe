#pragma once

#include "data/exceptions/error_value.h"
#include "data/models/user_info.h"

#include <QString>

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

struct LogoutSuccess {
    bool operator==(const LogoutSuccess&) const = default;
    QString toText() const { return QStringLiteral("LogoutSuccess"); }
};

struct LogoutError {
    QString message;
    ErrorValue error;
    bool operator==(const LogoutError&) const = default;
    QString toText() const
    {
        return QStringLiteral("LogoutError{message: ") + message + QStringLiteral(", error: ") + error.toText() + u'}';
    }
};

// The outcome of a sign-out.
using LogoutResult = std::variant<LogoutSuccess, LogoutError>;

} // namespace brevalo
