#pragma once

#include "http_endpoint.h"

#include <QDateTime>
#include <QString>

#include <map>

class QHttpServerRequest;

namespace brevalo::demo {

// The token endpoint: password and refresh-token grants for one user, the client authenticated with HTTP
// Basic. Refresh tokens are single-use (each renewal rotates it); access tokens live as long as configured.
class OAuthDesk {
public:
    struct Settings {
        QString clientId;
        QString clientSecret;
        QString userName;
        QString password;
        qint64 accessTokenLifetimeSeconds = 3600;
        qint64 refreshTokenLifetimeSeconds = 14 * 24 * 3600;
        // Where the sessions outlive a restart of the service; empty keeps them in memory only.
        QString sessionsPath;
    };

    // Sign-ins kept at once; the oldest go first.
    static constexpr std::size_t kMaxSessions = 1000;

    explicit OAuthDesk(Settings settings);

    HttpReply handle(const QHttpServerRequest& request);
    // True when the header is "Bearer " and an access token that is known and not expired.
    bool authorizes(const QByteArray& authorization) const;
    // Makes every refresh token unknown, as when the service revokes a session.
    void revokeRefreshTokens() { refreshTokens_.clear(); }

    int issued() const { return issued_; }

private:
    HttpReply issue();
    void forgetExpired();
    void load();
    void save() const;

    Settings settings_;
    // Keyed by the token's SHA-256, so neither memory nor the sessions file holds a usable token.
    std::map<QByteArray, QDateTime> accessTokens_;
    std::map<QByteArray, QDateTime> refreshTokens_;
    int issued_ = 0;
};

} // namespace brevalo::demo
