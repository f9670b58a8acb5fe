#pragma once

#include "data/models/token.h"
#include "data/models/user_info.h"
#include "utils/streams/stream.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace brevalo {

// The sign-in's persisted state (the token and the time it was saved, the first-start flag) and the
// in-memory user information; what the user sets is the settings table's. Reads never fail (missing or
// unreadable values read as absent, the default options, or -1 for the token time); writes raise
// LocalDataSourceException. Every stream first delivers the current value, then each change made by
// this process; equal values are delivered again.
class LocalDataSource {
public:
    virtual ~LocalDataSource() = default;

    virtual QCoro::Task<std::optional<Token>> token() = 0;
    virtual rx::Stream<std::optional<Token>> tokenStream() = 0;
    // Milliseconds since the epoch at which the token was saved; -1 when unreadable.
    virtual QCoro::Task<std::optional<qint64>> tokenTime() = 0;
    virtual QCoro::Task<> saveToken(const Token& token) = 0;
    // Stores a renewal's answer only while `previous` is still the stored token, and tells whether it did:
    // a sign-out (or another sign-in) that happened while the renewal ran wins over it.
    virtual QCoro::Task<bool> saveRenewedToken(const Token& previous, const Token& renewed) = 0;

    // In memory only; replays the current value, absent until a profile was loaded.
    virtual rx::Stream<std::optional<UserInfo>> userInfoStream() = 0;
    virtual QCoro::Task<> saveUserInfo(const std::optional<UserInfo>& userInfo) = 0;

    // Absent on a fresh installation; the only value ever stored is false.
    virtual QCoro::Task<std::optional<bool>> isFirstTime() = 0;
    virtual QCoro::Task<> saveFirstTime(bool firstTime) = 0;

    // Removes the token, its time and the chosen team, then empties the user information. The selection,
    // the options and the first-start flag stay.
    virtual QCoro::Task<> logout() = 0;
};

} // namespace brevalo
