#include "oauth_desk.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include <QCryptographicHash>
#include <QFile>
#include <QHttpServerRequest>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QUrlQuery>

namespace brevalo::demo {

namespace {

using Json = nlohmann::ordered_json;

QByteArray randomToken()
{
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// Compares secrets in a time that does not depend on where they first differ.
bool sameSecret(const QByteArray& a, const QByteArray& b)
{
    unsigned char difference = a.size() == b.size() ? 0 : 1;
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

QByteArray keyOf(const QByteArray& token)
{
    return QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex();
}

std::string isoTime(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs).toStdString();
}

} // namespace

OAuthDesk::OAuthDesk(Settings settings) : settings_(std::move(settings))
{
    load();
}

HttpReply OAuthDesk::handle(const QHttpServerRequest& request)
{
    if (request.method() != QHttpServerRequest::Method::Post)
        return errorReply(405, "method_not_allowed", QStringLiteral("The token endpoint takes POST only"));
    if (!request.value("Content-Type").toLower().startsWith("application/x-www-form-urlencoded"))
        return errorReply(415, "invalid_request", QStringLiteral("The body must be application/x-www-form-urlencoded"));

    const QByteArray expectedClient =
        "Basic " + (settings_.clientId + u':' + settings_.clientSecret).toUtf8().toBase64();
    if (!sameSecret(request.value("Authorization"), expectedClient))
        return errorReply(401, "invalid_client", QStringLiteral("Client authentication failed"));

    // In a form body "+" stands for a space, which QUrlQuery leaves as it is.
    const QUrlQuery form(QString::fromUtf8(QByteArray(request.body()).replace('+', "%20")));
    const auto field = [&form](const char* name) {
        return form.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded);
    };
    const QString grant = field("grant_type");
    forgetExpired();
    if (grant == QLatin1String("password")) {
        const bool userMatches = sameSecret(field("username").toUtf8(), settings_.userName.toUtf8());
        const bool passwordMatches = sameSecret(field("password").toUtf8(), settings_.password.toUtf8());
        if (!userMatches || !passwordMatches)
            return errorReply(400, "invalid_grant", QStringLiteral("Invalid resource owner credentials"));
        return issue();
    }
    if (grant == QLatin1String("refresh_token")) {
        const auto it = refreshTokens_.find(keyOf(field("refresh_token").toUtf8()));
        if (it == refreshTokens_.end())
            return errorReply(400, "invalid_grant", QStringLiteral("Invalid refresh token"));
        // Single use: the answer carries the next one.
        refreshTokens_.erase(it);
        return issue();
    }
    return errorReply(400, "unsupported_grant_type", QStringLiteral("Unsupported grant type"));
}

bool OAuthDesk::authorizes(const QByteArray& authorization) const
{
    if (!authorization.startsWith("Bearer "))
        return false;
    const auto it = accessTokens_.find(keyOf(authorization.mid(7)));
    return it != accessTokens_.end() && QDateTime::currentDateTimeUtc() < it->second;
}

HttpReply OAuthDesk::issue()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QByteArray access = randomToken();
    const QByteArray refresh = randomToken();
    const QDateTime accessExpiry = now.addSecs(settings_.accessTokenLifetimeSeconds);
    const QDateTime refreshExpiry = now.addSecs(settings_.refreshTokenLifetimeSeconds);
    accessTokens_[keyOf(access)] = accessExpiry;
    refreshTokens_[keyOf(refresh)] = refreshExpiry;
    // Bounded whatever a client does: the sessions that end soonest make room.
    for (auto* tokens : {&accessTokens_, &refreshTokens_})
        while (tokens->size() > kMaxSessions)
            tokens->erase(std::min_element(tokens->begin(), tokens->end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; }));
    ++issued_;
    save();
    const Json token = {
        {"access_token", access.toStdString()},
        {"token_type", "bearer"},
        {"expires_in", settings_.accessTokenLifetimeSeconds},
        {"expires_at", isoTime(accessExpiry)},
        {"refresh_token", refresh.toStdString()},
        {"refresh_token_expires_in", settings_.refreshTokenLifetimeSeconds},
        {"refresh_token_expires_at", isoTime(refreshExpiry)},
    };
    HttpReply reply = HttpReply::json(200, token);
    reply.headers.append({QByteArray("Cache-Control"), QByteArray("no-store")});
    return reply;
}

void OAuthDesk::forgetExpired()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    std::erase_if(accessTokens_, [&now](const auto& entry) { return entry.second <= now; });
    std::erase_if(refreshTokens_, [&now](const auto& entry) { return entry.second <= now; });
}

void OAuthDesk::load()
{
    QFile file(settings_.sessionsPath);
    if (settings_.sessionsPath.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    const QByteArray text = file.readAll();
    const Json sessions = parseRequestJson(text);
    const auto read = [&sessions](const char* kind, std::map<QByteArray, QDateTime>& into) {
        if (!sessions.is_object() || !sessions.contains(kind) || !sessions[kind].is_object())
            return;
        for (const auto& [key, expiry] : sessions[kind].items())
            if (expiry.is_string())
                into[QByteArray::fromStdString(key)] =
                    QDateTime::fromString(QString::fromStdString(expiry.get<std::string>()), Qt::ISODateWithMs);
    };
    read("access", accessTokens_);
    read("refresh", refreshTokens_);
    forgetExpired();
}

void OAuthDesk::save() const
{
    if (settings_.sessionsPath.isEmpty())
        return;
    const auto write = [](const std::map<QByteArray, QDateTime>& tokens) {
        Json entries = Json::object();
        for (const auto& [key, expiry] : tokens)
            entries[key.toStdString()] = isoTime(expiry);
        return entries;
    };
    const Json sessions = {{"access", write(accessTokens_)}, {"refresh", write(refreshTokens_)}};
    QSaveFile file(settings_.sessionsPath);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QByteArray::fromStdString(sessions.dump()));
    file.commit();
}

} // namespace brevalo::demo
