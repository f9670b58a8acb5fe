#pragma once

#include "data/models/app_options.h"
#include "data/models/asset_capture.h"
#include "data/models/team.h"
#include "data/models/token.h"
#include "data/models/user_info.h"
#include "platform/display_choice.h"
#include "utils/streams/stream.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace brevalo {

// The program's persisted preferences and the in-memory user information. Reads never fail (missing or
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

    virtual QCoro::Task<std::optional<Team>> team() = 0;
    virtual rx::Stream<std::optional<Team>> teamStream() = 0;
    virtual QCoro::Task<> saveTeam(const Team& team) = 0;

    virtual QCoro::Task<std::optional<AssetCapture>> assetCapture() = 0;
    virtual rx::Stream<std::optional<AssetCapture>> assetCaptureStream() = 0;
    // Absent removes the selection.
    virtual QCoro::Task<> saveAssetCapture(const std::optional<AssetCapture>& assetCapture) = 0;

    virtual QCoro::Task<AppOptions> appOptions() = 0;
    virtual rx::Stream<AppOptions> appOptionsStream() = 0;
    virtual QCoro::Task<> saveAppOptions(const AppOptions& options) = 0;

    // In memory only; replays the current value, absent until a profile was loaded.
    virtual rx::Stream<std::optional<UserInfo>> userInfoStream() = 0;
    virtual QCoro::Task<> saveUserInfo(const std::optional<UserInfo>& userInfo) = 0;

    // Absent on a fresh installation; the only value ever stored is false.
    virtual QCoro::Task<std::optional<bool>> isFirstTime() = 0;
    virtual QCoro::Task<> saveFirstTime(bool firstTime) = 0;

    // Whether a failed capture cycle is tried again before the next regular one: true unless switched
    // off; then every change.
    virtual rx::Stream<bool> uploadRetryStream() = 0;
    virtual QCoro::Task<> saveUploadRetry(bool on) = 0;
    // Whether a blank picture is uploaded all the same: false unless switched on; then every change.
    virtual rx::Stream<bool> uploadBlankFramesStream() = 0;
    virtual QCoro::Task<> saveUploadBlankFrames(bool on) = 0;
    // Whether a capture is uploaded only when the screen changed: false unless switched on; then every
    // change.
    virtual rx::Stream<bool> uploadOnlyChangedStream() = 0;
    virtual QCoro::Task<> saveUploadOnlyChanged(bool on) = 0;
    // Which display feeds the sign, and which part of it: the primary one, whole, unless chosen (an
    // unreadable value reads so too); then every change.
    virtual QCoro::Task<DisplayChoice> displayChoice() = 0;
    virtual rx::Stream<DisplayChoice> displayChoiceStream() = 0;
    virtual QCoro::Task<> saveDisplayChoice(const DisplayChoice& choice) = 0;
    // Why the preferences cannot be written (a full disk, a read-only folder), absent while they can: the
    // latest write tells. The current value, then every change.
    virtual rx::Stream<std::optional<QString>> settingsWriteFailureStream() = 0;

    // Removes the token, its time and the team, then empties the user information. The selection, the
    // options and the first-start flag stay.
    virtual QCoro::Task<> logout() = 0;
};

} // namespace brevalo
