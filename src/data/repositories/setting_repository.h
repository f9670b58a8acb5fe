#pragma once

#include "data/models/app_options.h"
#include "data/models/team.h"
#include "platform/display_choice.h"
#include "utils/streams/stream.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace brevalo {

// What the program remembers about its appearance and the team it works in.
class SettingRepository {
public:
    virtual ~SettingRepository() = default;

    // The stored options, the default options when none are stored; then every change.
    virtual rx::Stream<AppOptions> appOptionsStream() = 0;
    virtual QCoro::Task<AppOptions> appOptions() = 0;
    virtual QCoro::Task<> saveThemeMode(ThemeMode themeMode) = 0;
    virtual QCoro::Task<> saveLocale(Locale locale) = 0;

    // Hot and replaying: the chosen team (absent when none is chosen), then every change.
    virtual rx::Stream<std::optional<Team>> teamStream() = 0;
    virtual QCoro::Task<std::optional<Team>> team() = 0;
    virtual QCoro::Task<> saveTeam(Team team) = 0;

    // Whether a failed capture cycle is tried again before the next regular one (on unless switched
    // off), then every change.
    virtual rx::Stream<bool> uploadRetryStream() = 0;
    virtual QCoro::Task<> saveUploadRetry(bool on) = 0;
    // Whether a blank picture is uploaded all the same (off unless switched on), then every change.
    virtual rx::Stream<bool> uploadBlankFramesStream() = 0;
    virtual QCoro::Task<> saveUploadBlankFrames(bool on) = 0;
    // Whether a capture is uploaded only when the screen changed (off unless switched on), then every change.
    virtual rx::Stream<bool> uploadOnlyChangedStream() = 0;
    virtual QCoro::Task<> saveUploadOnlyChanged(bool on) = 0;
    // Which display feeds the sign and which part of it (the primary one, whole, unless chosen), then every
    // change.
    virtual rx::Stream<DisplayChoice> displayChoiceStream() = 0;
    virtual QCoro::Task<> saveDisplayChoice(DisplayChoice choice) = 0;
    // Why the settings cannot be saved, absent while they can; then every change.
    virtual rx::Stream<std::optional<QString>> settingsWriteFailureStream() = 0;
};

} // namespace brevalo
