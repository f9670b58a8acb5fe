#pragma once

#include "data/models/record/record.h"
#include "data/models/token.h"

#include <variant>

namespace brevalo {

#define BREVALO_AUTHENTICATED_STATE_FIELDS(F) F(Token, token, "token", Required)
#define BREVALO_UNAUTHENTICATED_STATE_FIELDS(F)

// Signed in, with the stored token.
class AuthenticatedState {
    BREVALO_RECORD(AuthenticatedState, BREVALO_AUTHENTICATED_STATE_FIELDS)
};

// Signed out; all instances are equal.
class UnauthenticatedState {
    BREVALO_RECORD(UnauthenticatedState, BREVALO_UNAUTHENTICATED_STATE_FIELDS)
};

// The authentication state derived from the stored token: one of the two variants above. Never stored
// or sent, so it has no JSON form.
class AuthenticationState {
public:
    static AuthenticationState authenticated(const Token& token)
    {
        return AuthenticationState(AuthenticatedState::create([&](auto& b) { b.token = token; }));
    }
    static AuthenticationState unauthenticated()
    {
        return AuthenticationState(UnauthenticatedState::create([](auto&) {}));
    }

    bool isAuthenticated() const { return std::holds_alternative<AuthenticatedState>(state_); }
    // The token while authenticated.
    const Token* token() const
    {
        const auto* authenticated = std::get_if<AuthenticatedState>(&state_);
        return authenticated ? &authenticated->token() : nullptr;
    }
    // Same variant, whatever the token.
    bool sameKind(const AuthenticationState& other) const { return state_.index() == other.state_.index(); }

    bool operator==(const AuthenticationState&) const = default;
    // The kind only: a state's text reaches diagnostics, which never hold a token.
    QString toText() const
    {
        return isAuthenticated() ? QStringLiteral("AuthenticatedState {\n  token=***,\n}")
                                 : std::get<UnauthenticatedState>(state_).toText();
    }

private:
    explicit AuthenticationState(std::variant<AuthenticatedState, UnauthenticatedState> state)
        : state_(std::move(state))
    {}

    std::variant<AuthenticatedState, UnauthenticatedState> state_;
};

} // namespace brevalo
