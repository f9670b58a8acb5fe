#pragma once

#include "data/models/capture_hold.h"
#include "data/models/locale.h"

#include <QCoreApplication>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace brevalo {

// Every text the program shows, one accessor per message: the pages, the tray, the window. Each goes
// through Qt's translation system under the context "S" with the message name as disambiguation, so a
// translation file (translations/brevalo_<locale>.ts, refreshed by the update_translations target) adds a
// language. The English catalogue is installed for every locale without one of its own: it holds the
// English plural forms of the counted texts; every other English text is the source text compiled in here.
// Values go in with QString::arg, all of a text's values in one pass, so a value that itself holds "%2"
// stays as it is.
class S {
    Q_DECLARE_TR_FUNCTIONS(S)

public:
    // Prepares the catalogue for a locale, makes it the default locale of message look-ups and date
    // formatting, and completes with the accessor.
    static QCoro::Task<S> load(Locale locale);
    // The accessor of the last load; the English texts before any.
    static S current() { return S(); }
    // "en_US", "de": a "-" after a two-letter language becomes "_", a country of up to three letters is
    // upper-cased.
    static QString canonicalizedLocale(const QString& name);

    // The program and its shell.
    QString appName() const;
    QString brevalo() const;
    QString openApp() const;
    QString quitApp() const;
    QString version(const QString& version) const;
    QString noRouteDefinedFor(const QString& name) const;

    // Sign-in.
    QString emailOrUsername() const;
    QString password() const;
    QString login() const;
    QString notAValidEmailUsername() const;
    QString shouldBeMoreThan6Letters() const;
    QString wrongEmailOrPassword() const;
    QString loginFailedCommon() const;
    // The fields' hints: a sample address, and twelve bullets (no words, nothing to translate).
    QString emailHint() const;
    QString passwordHint() const;
    QString showPassword() const;
    QString hidePassword() const;

    // Home.
    QString takeScreenshot() const;
    QString selectAsset() const;
    QString selectAssetDesc() const;
    QString pause() const;
    QString resume() const;
    QString stop() const;
    QString requestAccess() const;
    QString requestPermissionDesc() const;
    QString assetCapturingDesc(const QString& name) const;
    // "every minute", "every 5 minutes"; the resolution alone where the asset has no period.
    QString assetInfo(std::optional<qint64> snapshotDuration, const QString& snapshotResolution) const;
    QString lastCaptured(const QString& time) const;
    QString uploading() const;
    QString uploadSuccess() const;
    QString uploadFailed() const;
    QString captureFailedAt(const QString& time) const;
    // The settings file cannot be written: what was chosen lasts only until the program ends.
    QString settingsUnsaved() const;
    QString commonError() const;
    QString noTeam() const;
    QString tryAgain() const;
    QString logout() const;
    QString menu() const;

    // The drawer.
    QString team() const;
    QString applicationPreferences() const;
    QString autostart() const;
    // Launch at login could not be turned on or off: "Autostart could not be changed: <the desktop's reason>".
    QString autostartFailed(const QString& reason) const;
    QString retryUploads() const;
    QString uploadBlankScreens() const;
    QString uploadOnlyChanged() const;
    // Which display feeds the sign: "Display", "Primary display", "HDMI-1 (1920 × 1080)", "DP-2 (not
    // connected)"; where the desktop asks (Wayland's portal), what it shares, when it told.
    QString display() const;
    QString primaryDisplay() const;
    QString displayEntry(const QString& name, int width, int height) const;
    QString displayNotConnected(const QString& name) const;
    QString displayChosenByDesktop() const;
    QString displaySharedByDesktop(int width, int height, int x, int y) const;
    // The chosen display is gone: "DP-2 is not connected: the primary display (HDMI-1) is captured".
    QString displayMissing(const QString& chosen, const QString& used) const;
    QString displayMissingHeld(const QString& chosen) const;
    QString displayMode() const;
    // The name of the drawer's theme choice, for assistive technology.
    QString themeChoice() const;
    QString systemMode() const;
    QString lightMode() const;
    QString darkMode() const;
    QString logOut() const;

    // The asset picker and its paged list.
    QString search() const;
    QString back() const;
    QString busy() const;
    QString noItems() const;
    QString noItemsDesc() const;
    QString commonErrorDesc() const;
    QString commonErrorRetry() const;

    // The tray icon's tooltip and notifications.
    QString signedOut() const;
    QString noAssetSelected() const;
    QString paused() const;
    QString uploadingNow() const;
    QString lastUpload(const QString& time) const;
    QString uploadFailedAt(const QString& time) const;
    QString uploadsFailing(const QString& since) const;
    QString uploadsRecovered(const QString& time) const;
    QString capturesFailing(const QString& since) const;
    // Why captures are held back and what the sign shows meanwhile: "Screen locked: the sign keeps the
    // capture of 14:02"; with an empty time, nothing was uploaded yet.
    QString heldBack(HoldReason reason, const QString& keptTime) const;
};

} // namespace brevalo
