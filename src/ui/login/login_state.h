#pragma once

#include "data/exceptions/login_exception.h"

#include <QString>

#include <variant>

namespace brevalo {

// The user-name field fails its rule.
struct InvalidEmail {
    bool operator==(const InvalidEmail&) const = default;
};

// The password field fails its rule.
struct InvalidPassword {
    bool operator==(const InvalidPassword&) const = default;
};

// The sign-in succeeded; the authentication state, not this screen, moves on to the home page.
struct LoginSuccess {
    bool operator==(const LoginSuccess&) const = default;
    QString toText() const { return QStringLiteral("LoginSuccess"); }
};

// One outcome per sign-in request: a success, or a LoginError whose cause tells which text is shown.
class LoginState {
public:
    LoginState(LoginSuccess success) : value_(success) {}
    LoginState(LoginError error) : value_(std::move(error)) {}

    bool isSuccess() const { return std::holds_alternative<LoginSuccess>(value_); }
    const LoginError* error() const { return std::get_if<LoginError>(&value_); }

    bool operator==(const LoginState&) const = default;
    QString toText() const
    {
        return std::visit([](const auto& value) { return value.toText(); }, value_);
    }

private:
    std::variant<LoginSuccess, LoginError> value_;
};

} // namespace brevalo
