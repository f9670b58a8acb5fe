#pragma once

#include "data/exceptions/error_value.h"
#include "domain/user_state.h"

#include <QString>

#include <variant>

namespace brevalo {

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
