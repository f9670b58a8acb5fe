#pragma once

#include "data/models/token.h"

namespace brevalo::test {

// A token as the token endpoint gives one, with the access token given.
inline Token storedToken(const char* access = "stored-access", qint64 expiresIn = 3600)
{
    return Token::create([&](Token::Builder& b) {
        b.accessToken = QString::fromLatin1(access);
        b.tokenType = QStringLiteral("bearer");
        b.expiresIn = expiresIn;
        b.expiresAt = QStringLiteral("at");
        b.refreshToken = QStringLiteral("stored-refresh");
        b.refreshTokenExpiresIn = 7200;
        b.refreshTokenExpiresAt = QStringLiteral("later");
    });
}

} // namespace brevalo::test
