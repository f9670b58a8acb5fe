#include "data/remote/graphql/token_authorization.h"

#include "data/exceptions/remote_data_source_exception.h"
#include "data/local/local_data_source.h"
#include "data/remote/remote_data_source.h"
#include "utils/log_categories.h"

#include <QDateTime>

#include <cmath>

namespace brevalo {

TokenAuthorization::TokenAuthorization(std::shared_ptr<LocalDataSource> local, std::shared_ptr<RemoteDataSource> remote,
                                       EpochClock now)
    : local_(std::move(local)), remote_(std::move(remote)), now_(std::move(now))
{
    if (!now_)
        now_ = [] { return QDateTime::currentMSecsSinceEpoch(); };
}

QCoro::Task<QString> TokenAuthorization::getAuthentication()
{
    const auto lock = co_await lock_.lock();
    const Token token = co_await getToken();
    co_return QStringLiteral("Bearer ") + token.accessToken();
}

QCoro::Task<Token> TokenAuthorization::getToken()
{
    if (co_await isValidToken()) {
        if (const std::optional<Token> stored = co_await local_->token())
            co_return *stored;
    }
    co_return co_await refreshToken();
}

QCoro::Task<bool> TokenAuthorization::isValidToken()
{
    const std::optional<Token> token = co_await local_->token();
    const std::optional<qint64> savedAt = co_await local_->tokenTime();
    if (!token || token->accessToken().isEmpty() || !savedAt || *savedAt < 0)
        co_return false;
    const qint64 age = std::llround(double(now_() - *savedAt) / 1000.0);
    co_return age + 60 < token->expiresIn();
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
        auto renewal = remote_->refreshToken(stored->refreshToken());
        Token renewed = co_await renewal;
        qCDebug(lcGraphql) << "Refresh Token Success";
        // A sign-out while the renewal ran wins: its answer is dropped and the call fails.
        if (co_await local_->saveRenewedToken(*stored, renewed))
            co_return renewed;
        failure = ErrorValue::of(QStringLiteral("Signed out while the token was renewed"));
    } catch (const ResponseException& error) {
        refused = error.statusCode() == 400 || error.statusCode() == 401;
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
