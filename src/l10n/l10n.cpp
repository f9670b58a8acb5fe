#include "l10n/l10n.h"

#include "l10n/messages/messages_all.h"

#include <QLocale>

#include <algorithm>
#include <limits>

namespace brevalo {

QString S::canonicalizedLocale(const QString& name)
{
    QString canonical = name;
    if (canonical.size() > 2 && canonical.at(2) == u'-')
        canonical[2] = u'_';
    const qsizetype separator = canonical.indexOf(u'_');
    if (separator >= 0 && canonical.size() - separator - 1 <= 3)
        canonical = canonical.left(separator + 1) + canonical.mid(separator + 1).toUpper();
    return canonical;
}

QCoro::Task<S> S::load(Locale locale)
{
    const QString name = canonicalizedLocale(
        locale.countryCode && !locale.countryCode->isEmpty() ? locale.toText() : locale.languageCode);
    auto initializing = initializeMessages(name);
    co_await initializing;
    QLocale::setDefault(QLocale(name));
    co_return S();
}

QString S::passwordHint() const
{
    return QString(12, QChar(0x2022));
}

QString S::assetInfo(std::optional<qint64> snapshotDuration, const QString& snapshotResolution) const
{
    if (!snapshotDuration)
        return tr("Upload resolution: %1.", "asset_resolution").arg(snapshotResolution);
    // A period beyond an int's range (no service sends one) is shown as the largest the plural rules take.
    const int minutes =
        int(std::clamp<qint64>(*snapshotDuration, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    return tr("Taking screen capture every %n minute(s). Upload resolution: %1.", "asset_info", minutes)
        .arg(snapshotResolution);
}

QString S::appName() const
{
    return tr("Brevalo Screen Capture", "app_name");
}

QString S::brevalo() const
{
    return tr("Brevalo", "brevalo");
}

QString S::openApp() const
{
    return tr("Open App", "open_app");
}

QString S::quitApp() const
{
    return tr("Quit App", "quit_app");
}

QString S::emailOrUsername() const
{
    return tr("Email or Username", "email_or_username");
}

QString S::password() const
{
    return tr("Password", "password");
}

QString S::login() const
{
    return tr("Login", "login");
}

QString S::notAValidEmailUsername() const
{
    return tr("Not a valid email or username", "not_a_valid_email_username");
}

QString S::shouldBeMoreThan6Letters() const
{
    return tr("Should be more than 6 letters", "should_be_more_than_6_letters");
}

QString S::wrongEmailOrPassword() const
{
    return tr("Wrong email or password", "wrong_email_or_password");
}

QString S::loginFailedCommon() const
{
    return tr("Login failed", "login_failed_common");
}

QString S::emailHint() const
{
    return tr("name@example.com", "email_hint");
}

QString S::showPassword() const
{
    return tr("Show password", "show_password");
}

QString S::hidePassword() const
{
    return tr("Hide password", "hide_password");
}

QString S::takeScreenshot() const
{
    return tr("Take Screenshot Now", "take_screenshot");
}

QString S::selectAsset() const
{
    return tr("Select Asset", "select_asset");
}

QString S::selectAssetDesc() const
{
    return tr("Select the Panomira app to map to", "select_asset_desc");
}

QString S::pause() const
{
    return tr("Pause", "pause");
}

QString S::resume() const
{
    return tr("Resume", "resume");
}

QString S::stop() const
{
    return tr("Stop", "stop");
}

QString S::requestAccess() const
{
    return tr("Grant Access", "request_access");
}

QString S::requestPermissionDesc() const
{
    return tr("To use Brevalo Screen Capture, you need to grant the 'Screen Recording' permission so that the screen "
              "contents on this device can be sent to the remote machine",
              "request_permission_desc");
}

QString S::uploading() const
{
    return tr("Uploading...", "uploading");
}

QString S::uploadSuccess() const
{
    return tr("Uploaded Successfully", "upload_success");
}

QString S::uploadFailed() const
{
    return tr("Upload failed", "upload_failed");
}

QString S::commonError() const
{
    return tr("Sorry! Something went wrong", "common_error");
}

QString S::noTeam() const
{
    return tr("This account belongs to no team. Ask your administrator to add it to one.", "no_team");
}

QString S::tryAgain() const
{
    return tr("Try Again", "try_again");
}

QString S::logout() const
{
    return tr("Logout", "logout");
}

QString S::menu() const
{
    return tr("Menu", "menu");
}

QString S::team() const
{
    return tr("Team:", "team");
}

QString S::applicationPreferences() const
{
    return tr("Application Preferences", "application_preferences");
}

QString S::autostart() const
{
    return tr("Autostart", "autostart");
}

QString S::autostartFailed(const QString& reason) const
{
    return tr("Autostart could not be changed: %1", "autostart_failed").arg(reason);
}

QString S::retryUploads() const
{
    return tr("Retry failed uploads", "retry_uploads");
}

QString S::uploadBlankScreens() const
{
    return tr("Upload blank screens too", "upload_blank_screens");
}

QString S::display() const
{
    return tr("Display:", "display");
}

QString S::primaryDisplay() const
{
    return tr("Primary display", "primary_display");
}

QString S::displayEntry(const QString& name, int width, int height) const
{
    return tr("%1 (%2 \u00d7 %3)", "display_entry").arg(name, QString::number(width), QString::number(height));
}

QString S::displayNotConnected(const QString& name) const
{
    return tr("%1 (not connected)", "display_not_connected").arg(name);
}

QString S::displayChosenByDesktop() const
{
    return tr("The desktop asks which display to share", "display_chosen_by_desktop");
}

QString S::displaySharedByDesktop(int width, int height, int x, int y) const
{
    return tr("The desktop shares a display of %1 \u00d7 %2 at %3, %4", "display_shared_by_desktop")
        .arg(QString::number(width), QString::number(height), QString::number(x), QString::number(y));
}

QString S::displayMissing(const QString& chosen, const QString& used) const
{
    return tr("%1 is not connected: the primary display (%2) is captured", "display_missing").arg(chosen, used);
}

QString S::displayMissingHeld(const QString& chosen) const
{
    return tr("%1 is not connected: nothing is captured until it is back", "display_missing_held").arg(chosen);
}

QString S::displayMode() const
{
    return tr("Display mode", "display_mode");
}

QString S::themeChoice() const
{
    return tr("Theme", "theme_choice");
}

QString S::systemMode() const
{
    return tr("System Mode", "system_mode");
}

QString S::lightMode() const
{
    return tr("Light Mode", "light_mode");
}

QString S::darkMode() const
{
    return tr("Dark Mode", "dark_mode");
}

QString S::logOut() const
{
    return tr("Log out", "log_out");
}

QString S::search() const
{
    return tr("Search", "search");
}

QString S::back() const
{
    return tr("Back", "back");
}

QString S::busy() const
{
    return tr("Please wait", "busy");
}

QString S::noItems() const
{
    return tr("No items found", "no_items");
}

QString S::noItemsDesc() const
{
    return tr("The list is currently empty.", "no_items_desc");
}

QString S::commonErrorDesc() const
{
    return tr("The application has encountered an unknown error.\nPlease try again later.", "common_error_desc");
}

QString S::commonErrorRetry() const
{
    return tr("Something went wrong. Tap to try again.", "common_error_retry");
}

QString S::signedOut() const
{
    return tr("Signed out", "signed_out");
}

QString S::noAssetSelected() const
{
    return tr("No asset selected", "no_asset_selected");
}

QString S::paused() const
{
    return tr("Paused", "paused");
}

QString S::uploadingNow() const
{
    return tr("Uploading\u2026", "uploading_now");
}

QString S::version(const QString& version) const
{
    return tr("Version %1", "version").arg(version);
}

QString S::noRouteDefinedFor(const QString& name) const
{
    return tr("No route defined for %1", "no_route_defined_for").arg(name);
}

QString S::assetCapturingDesc(const QString& name) const
{
    return tr("Screen capture is being uploaded to: %1", "asset_capturing_desc").arg(name);
}

QString S::lastCaptured(const QString& time) const
{
    return tr("Last captured: %1", "last_captured").arg(time);
}

QString S::captureFailedAt(const QString& time) const
{
    return tr("Capture failed at %1", "capture_failed_at").arg(time);
}

QString S::settingsUnsaved() const
{
    return tr("Settings cannot be saved (is the disk full?): they last until the program ends", "settings_unsaved");
}

QString S::lastUpload(const QString& time) const
{
    return tr("Last upload %1", "last_upload").arg(time);
}

QString S::uploadFailedAt(const QString& time) const
{
    return tr("Upload failed at %1", "upload_failed_at").arg(time);
}

QString S::uploadsFailing(const QString& since) const
{
    return tr("Uploads are failing (since %1). The captures go on and are retried.", "uploads_failing").arg(since);
}

QString S::uploadsRecovered(const QString& time) const
{
    return tr("Uploads work again (%1).", "uploads_recovered").arg(time);
}

QString S::capturesFailing(const QString& since) const
{
    return tr("Screen captures are failing (since %1). The program keeps trying.", "captures_failing").arg(since);
}

QString S::uploadOnlyChanged() const
{
    return tr("Upload only when the screen changes", "upload_only_changed");
}

QString S::heldBack(HoldReason reason, const QString& keptTime) const
{
    // Not a fault: the sign has the screen as it is.
    if (reason == HoldReason::Unchanged)
        return tr("Unchanged since %1", "held_unchanged").arg(keptTime);
    QString why;
    switch (reason) {
    case HoldReason::Locked:
        why = tr("Screen locked", "held_locked");
        break;
    case HoldReason::DisplayOff:
        why = tr("Display off", "held_display_off");
        break;
    case HoldReason::Blank:
        why = tr("Blank screen", "held_blank");
        break;
    case HoldReason::NoPermission:
        why = tr("Screen recording not allowed", "held_no_permission");
        break;
    case HoldReason::DisplayMissing:
        why = tr("Display not connected", "held_display_missing");
        break;
    case HoldReason::Unchanged:
        break;
    }
    if (keptTime.isEmpty())
        return tr("%1: nothing on the sign yet", "held_nothing_yet").arg(why);
    return tr("%1: the sign keeps the capture of %2", "held_sign_keeps").arg(why, keptTime);
}

} // namespace brevalo
