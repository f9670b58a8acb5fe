#pragma once

#include <QString>

namespace brevalo::PreferencesKeys {

// The stored names are read by every later version of the program: never rename them.
inline const QString token = QStringLiteral("com.brevalo.controller.token");
inline const QString updateTokenTime = QStringLiteral("com.brevalo.controller.update_token_time");
inline const QString team = QStringLiteral("com.brevalo.controller.team");
inline const QString assetCapture = QStringLiteral("com.brevalo.controller.asset_capture");
inline const QString appOptions = QStringLiteral("com.brevalo.controller.app_options");
inline const QString firstTime = QStringLiteral("com.brevalo.controller.first_time");
inline const QString uploadRetry = QStringLiteral("com.brevalo.controller.upload_retry");
inline const QString uploadBlankFrames = QStringLiteral("com.brevalo.controller.upload_blank_frames");
inline const QString uploadOnlyChanged = QStringLiteral("com.brevalo.controller.upload_only_changed");
// Which display feeds the sign, and which part of it.
inline const QString displayChoice = QStringLiteral("com.brevalo.controller.display");
// The desktop's restore token for the screen (Wayland's screen-cast portal).
inline const QString screenCastRestoreToken = QStringLiteral("com.brevalo.controller.screencast_restore_token");

} // namespace brevalo::PreferencesKeys
