#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace brevalo {

// One request of the token endpoint: a grant with its fields, as the form that is posted. Its answer is the
// Token; a failure is raised as its remote kind.
class TokenRequest {
public:
    // A sign-in with the user's name (or e-mail address) and password.
    static TokenRequest password(const QString& username, const QString& password);
    // A renewal with the refresh token.
    static TokenRequest renewal(const QString& refreshToken);

    // application/x-www-form-urlencoded, the fields in the grant's order.
    const QByteArray& form() const { return form_; }

    // Whether a failure of a token request is the endpoint refusing the grant (an answer of 400 or 401: the
    // credentials or the refresh token are no good), as opposed to no usable answer (no network, a
    // time-out, a server error), after which the same grant may still be accepted.
    static bool refusedBy(const std::exception& failure);

private:
    explicit TokenRequest(QByteArray form) : form_(std::move(form)) {}

    QByteArray form_;
};

} // namespace brevalo
