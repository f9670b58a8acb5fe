#pragma once

#include "data/models/record/record.h"

namespace brevalo {

// The OAuth token set as the token endpoint returns it. expiresIn counts from the moment the token was
// stored; the *At texts are kept exactly as the server sent them.
#define BREVALO_TOKEN_FIELDS(F)                                                                                        \
    F(QString, accessToken, "access_token", Required)                                                                  \
    F(QString, tokenType, "token_type", Required)                                                                      \
    F(qint64, expiresIn, "expires_in", Required)                                                                       \
    F(QString, expiresAt, "expires_at", Required)                                                                      \
    F(QString, refreshToken, "refresh_token", Required)                                                                \
    F(qint64, refreshTokenExpiresIn, "refresh_token_expires_in", Required)                                             \
    F(QString, refreshTokenExpiresAt, "refresh_token_expires_at", Required)

class Token {
    BREVALO_RECORD(Token, BREVALO_TOKEN_FIELDS)
    BREVALO_RECORD_JSON(Token)
};

} // namespace brevalo
