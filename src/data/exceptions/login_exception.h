#pragma once

#include "data/exceptions/error_value.h"

#include <QString>

namespace brevalo {

// The sign-in screen's failure state: the cause and the text shown.
class LoginError {
public:
    LoginError(ErrorValue error, QString message) : error_(std::move(error)), message_(std::move(message)) {}

    const ErrorValue& error() const { return error_; }
    const QString& message() const { return message_; }

    bool operator==(const LoginError&) const = default;
    QString toText() const
    {
        return QStringLiteral("LoginErrorMessage{message=") + message_ + QStringLiteral(", error=") + error_.toText() +
               u'}';
    }

private:
    ErrorValue error_;
    QString message_;
};

} // namespace brevalo
