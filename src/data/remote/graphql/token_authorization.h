#pragma once

#include "data/models/token.h"
#include "utils/async_mutex.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace brevalo {

class LocalDataSource;
class RemoteDataSource;

// The bearer value of every GraphQL request and of the WebSocket connection payload. Checking the stored
// token, reading it and renewing it form one critical section under one lock, so two requests with an
// expired token renew it once and the second finds the renewed token.
class TokenAuthorization {
public:
    using EpochClock = std::function<qint64()>;

    TokenAuthorization(std::shared_ptr<LocalDataSource> local, std::shared_ptr<RemoteDataSource> remote,
                       EpochClock now = {});

    // "Bearer " and the access token, renewed first when it is about to expire. Fails when no token can
    // be had.
    QCoro::Task<QString> getAuthentication();

    // Without the lock; for the steps of getAuthentication.
    QCoro::Task<Token> getToken();
    // A stored, non-empty token whose age (whole seconds, rounded) plus 60 is below its lifetime. A missing
    // or unreadable save time counts as expired.
    QCoro::Task<bool> isValidToken();
    // Renews at the token endpoint and stores the answer. A renewal refused with 400 or 401 signs out.
    QCoro::Task<Token> refreshToken();

private:
    std::shared_ptr<LocalDataSource> local_;
    std::shared_ptr<RemoteDataSource> remote_;
    EpochClock now_;
    AsyncMutex lock_;
};

} // namespace brevalo
