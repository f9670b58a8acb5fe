#pragma once

#include "data/models/token.h"
#include "utils/async_mutex.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace brevalo {

class LocalDataSource;
class RemoteDataSource;

// The bearer value of every GraphQL request and of the WebSocket connection payload. Checking the stored
// token, reading it and renewing it form one critical section under one lock, so two requests with an
// expired token renew it once and the second finds the renewed token.
//
// A call renews at most once, and a renewal never leads to another by itself: a renewed token is used even
// when the service gave it so short a life that it already counts as expired, and it is not renewed again
// by age for kRenewalFloorMs. Only the service refusing it (renewAuthentication) renews it sooner.
class TokenAuthorization {
public:
    using Clock = std::function<qint64()>;

    // Renewals by age no closer together than this, whatever lifetime the service gives its tokens.
    static constexpr qint64 kRenewalFloorMs = 10000;
    // A token is renewed this long before it runs out, or at half its lifetime when that is shorter.
    static constexpr qint64 kEarlyExpiryMs = 60000;

    // wallClock: milliseconds since the epoch (the stored save time is one); monotonic: milliseconds on a
    // clock that never goes back, for the age of a token within this run.
    TokenAuthorization(std::shared_ptr<LocalDataSource> local, std::shared_ptr<RemoteDataSource> remote,
                       Clock wallClock = {}, Clock monotonic = {});

    // "Bearer " and the access token, renewed first when it is about to expire. Fails when no token can
    // be had.
    QCoro::Task<QString> getAuthentication();
    // For a value that the service refused (an UNAUTHENTICATED answer, a refused connection): renews the
    // token once, unless it was already renewed since that value was handed out, and gives the new value.
    QCoro::Task<QString> renewAuthentication(QString refused);

    // Without the lock; for the steps of getAuthentication.
    QCoro::Task<Token> getToken();
    // A stored, non-empty token younger than its lifetime less the early expiry. Its age is the larger of
    // the wall-clock age since its save time and its age on the monotonic clock since this run first saw
    // it, so neither a wall clock set back nor a suspended machine makes an old token look young. A
    // missing, unreadable or future save time counts as expired.
    QCoro::Task<bool> isValidToken();
    // Renews at the token endpoint and stores the answer. A renewal refused with 400 or 401 signs out.
    QCoro::Task<Token> refreshToken();

private:
    qint64 ageMs(const Token& token, qint64 savedAt);

    std::shared_ptr<LocalDataSource> local_;
    std::shared_ptr<RemoteDataSource> remote_;
    Clock wallClock_;
    Clock monotonic_;
    AsyncMutex lock_;
    // The save of the token whose age this run measures (access token and stored save time), and when it
    // was saved on the monotonic clock.
    QString measuredToken_;
    qint64 measuredSavedAt_ = 0;
    qint64 measuredSince_ = 0;
    // The token this object renewed last, and when.
    QString renewedToken_;
    qint64 renewedAt_ = 0;
};

} // namespace brevalo
