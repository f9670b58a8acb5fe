#pragma once

#include "data/exceptions/error_value.h"

#include <QString>

namespace brevalo {

// The home screen's failed sign-out: the text shown and the cause.
class LogoutError {
public:
    LogoutError(QString message, ErrorValue error) : message_(std::move(message)), error_(std::move(error)) {}

    const QString& message() const { return message_; }
    const ErrorValue& error() const { return error_; }

    bool operator==(const LogoutError&) const = default;
    QString toText() const
    {
        return QStringLiteral("LogoutError{message: ") + message_ + QStringLiteral(", error: ") + error_.toText() +
               u'}';
    }

private:
    QString message_;
    ErrorValue error_;
};

} // namespace brevalo
