#pragma once

#include "data/exceptions/error_value.h"
#include "data/models/capture_hold.h"

#include <QString>

#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace brevalo {

// Gives a failure type what the hierarchy needs to be copied and rethrown with its dynamic type.
#define BREVALO_EXCEPTION_TYPE(Name)                                                                                   \
public:                                                                                                                \
    QString typeName() const override                                                                                  \
    {                                                                                                                  \
        return QStringLiteral(#Name);                                                                                  \
    }                                                                                                                  \
    std::shared_ptr<const BrevaloException> clone() const override                                                     \
    {                                                                                                                  \
        return std::make_shared<Name>(*this);                                                                          \
    }                                                                                                                  \
    [[noreturn]] void raise() const override                                                                           \
    {                                                                                                                  \
        throw *this;                                                                                                   \
    }

// The root of the program's own failures. Thrown by value and caught by type; what() gives the text form.
class BrevaloException : public std::exception {
public:
    explicit BrevaloException(std::optional<QString> message = std::nullopt) : message_(std::move(message)) {}

    const std::optional<QString>& message() const { return message_; }
    // The message, or "null" when there is none.
    QString messageText() const { return message_.value_or(QStringLiteral("null")); }

    // The diagnostic text form; without a form of its own, a failure names its type.
    virtual QString toText() const { return QStringLiteral("Instance of '") + typeName() + u'\''; }
    virtual QString typeName() const { return QStringLiteral("BrevaloException"); }
    virtual std::shared_ptr<const BrevaloException> clone() const { return std::make_shared<BrevaloException>(*this); }
    [[noreturn]] virtual void raise() const { throw *this; }

    const char* what() const noexcept override;

private:
    std::optional<QString> message_;
    mutable std::string what_;
};

// A failure with the underlying cause.
class CustomException : public BrevaloException {
    BREVALO_EXCEPTION_TYPE(CustomException)

public:
    explicit CustomException(std::optional<QString> message = std::nullopt, ErrorValue error = {})
        : BrevaloException(std::move(message)), error_(std::move(error))
    {}

    const ErrorValue& error() const { return error_; }

    QString toText() const override
    {
        return typeName() + QStringLiteral("{message=") + messageText() + QStringLiteral(", error=") + error_.toText() +
               u'}';
    }

private:
    ErrorValue error_;
};

// Created as the cause of a sign-in that the service refused; never thrown.
class WrongUserOrPassword : public BrevaloException {
    BREVALO_EXCEPTION_TYPE(WrongUserOrPassword)

public:
    WrongUserOrPassword() : BrevaloException(QStringLiteral("Wrong user name or password")) {}
};

class CaptureScreenPermissionException : public BrevaloException {
    BREVALO_EXCEPTION_TYPE(CaptureScreenPermissionException)

public:
    CaptureScreenPermissionException() : BrevaloException(QStringLiteral("Have no permission capture screen")) {}
};

class CaptureScreenFailedException : public BrevaloException {
    BREVALO_EXCEPTION_TYPE(CaptureScreenFailedException)

public:
    CaptureScreenFailedException() : BrevaloException(QStringLiteral("Capture screen is failed")) {}
};

// The screen showed nothing worth putting on the sign (locked, switched off, blank): no file was kept and
// nothing is uploaded. Not a failure: no retry follows.
class CaptureHeldException : public BrevaloException {
    BREVALO_EXCEPTION_TYPE(CaptureHeldException)

public:
    explicit CaptureHeldException(HoldReason reason)
        : BrevaloException(QStringLiteral("The capture is held back: ") + holdReasonKey(reason)), reason_(reason)
    {}

    HoldReason reason() const { return reason_; }

private:
    HoldReason reason_;
};

} // namespace brevalo
