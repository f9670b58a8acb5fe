#include "data/remote/graphql/token_authorization.h"

#include "data/exceptions/remote_data_source_exception.h"
#include "data/local/local_data_source.h"
#include "data/remote/remote_data_source.h"
#include "utils/log_categories.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <algorithm>

namespace brevalo {
namespace {

qint64 elapsedSinceStart()
{
    static const QElapsedTimer timer = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return timer.elapsed();
}

QString bearer(const Token& token)
{
    return QStringLiteral("Bearer ") + token.accessToken();
}

} // namespace

TokenAuthorization::TokenAuthorization(std::shared_ptr<LocalDataSource> local, std::shared_ptr<RemoteDataSource> remote,
                                       Clock wallClock, Clock monotonic)
    : local_(std::move(local)), remote_(std::move(remote)), wallClock_(std::move(wallClock)),
      monotonic_(std::move(monotonic))
{
    if (!wallClock_)
        wallClock_ = [] { return QDateTime::currentMSecsSinceEpoch(); };
    if (!monotonic_)
        monotonic_ = elapsedSinceStart;
}

QCoro::Task<QString> TokenAuthorization::getAuthentication()
{
    const auto lock = co_await lock_.lock();
    const Token token = co_await getToken();
    co_return bearer(token);
}

QCoro::Task<QString> TokenAuthorization::renewAuthentication(QString refused)
{
    const auto lock = co_await lock_.lock();
    // Another caller renewed it while this one waited for the lock: its token is the answer.
    if (const std::optional<Token> stored = co_await local_->token(); stored && bearer(*stored) != refused)
        co_return bearer(*stored);
    const Token renewed = co_await refreshToken();
    co_return bearer(renewed);
}

QCoro::Task<Token> TokenAuthorization::getToken()
{
    if (co_await isValidToken()) {
        if (const std::optional<Token> stored = co_await local_->token())
            co_return *stored;
    }
    co_return co_await refreshToken();
}

qint64 TokenAuthorization::ageMs(const Token& token, qint64 savedAt)
{
    const qint64 wallAge = wallClock_() - savedAt;
    if (token.accessToken() != measuredToken_ || savedAt != measuredSavedAt_) {
        // First seen in this run: its age so far can only come from the wall clock.
        measuredToken_ = token.accessToken();
        measuredSavedAt_ = savedAt;
        measuredSince_ = monotonic_() - std::max<qint64>(wallAge, 0);
    }
    return std::max(wallAge, monotonic_() - measuredSince_);
}

QCoro::Task<bool> TokenAuthorization::isValidToken()
{
    const std::optional<Token> token = co_await local_->token();
    const std::optional<qint64> savedAt = co_await local_->tokenTime();
    if (!token || token->accessToken().isEmpty() || !savedAt || *savedAt < 0)
        co_return false;
    if (*savedAt > wallClock_())
        co_return false;
    if (token->accessToken() == renewedToken_ && monotonic_() - renewedAt_ < kRenewalFloorMs)
        co_return true;
    const qint64 lifetimeMs = token->expiresIn() * 1000;
    const qint64 marginMs = std::min(kEarlyExpiryMs, lifetimeMs / 2);
    co_return ageMs(*token, *savedAt) + marginMs < lifetimeMs;
}

QCoro::Task<Token> TokenAuthorization::refreshToken()
{
    const std::optional<Token> stored = co_await local_->token();
    if (!stored)
        throw RefreshTokenException(QStringLiteral("Refresh token exception"),
                                    ErrorValue::of(QStringLiteral("Refresh token is empty!!!")));
    ErrorValue failure;
    bool refused = false;
    try {
        auto renewal = remote_->requestToken(TokenRequest::renewal(stored->refreshToken()));
        Token renewed = co_await renewal;
        qCDebug(lcGraphql) << "Refresh Token Success";
        // A sign-out while the renewal ran wins: its answer is dropped and the call fails.
        if (co_await local_->saveRenewedToken(*stored, renewed)) {
            renewedToken_ = renewed.accessToken();
            renewedAt_ = monotonic_();
            co_return renewed;
        }
        failure = ErrorValue::of(QStringLiteral("Signed out while the token was renewed"));
    } catch (const RemoteDataSourceException& error) {
        refused = TokenRequest::refusedBy(error);
        failure = ErrorValue::of(error);
    } catch (...) {
        failure = ErrorValue::fromCurrentException();
    }
    // The service no longer accepts this sign-in: sign out, which takes the program to the sign-in screen.
    // Any other failure (no network, a time-out, a 5xx) keeps the token for the next try.
    // Only the sign-in whose renewal was refused ends: not a newer one made while the renewal ran.
    if (refused && co_await local_->token() == stored) {
        try {
            co_await local_->logout();
        } catch (const std::exception& error) {
            qCWarning(lcGraphql) << "sign-out after a refused renewal failed:" << error.what();
        }
    }
    throw RefreshTokenException(QStringLiteral("Refresh token exception"), failure);
}

} // namespace brevalo
