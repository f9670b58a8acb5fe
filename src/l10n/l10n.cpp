#include "l10n/l10n.h"

#include "l10n/messages/messages_all.h"

#include <QLocale>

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

QString S::fill(const QString& pattern, std::initializer_list<QString> values)
{
    QString text;
    text.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'%' && i + 1 < pattern.size() && pattern.at(i + 1).isDigit()) {
            const auto index = std::size_t(pattern.at(i + 1).digitValue() - 1);
            if (index < values.size()) {
                text += *(values.begin() + index);
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text;
}

QString S::aDayAgo() const
{
    return tr("a day ago", "a_day_ago");
}

QString S::aMinuteAgo() const
{
    return tr("a minute ago", "a_minute_ago");
}

QString S::aMonthAgo() const
{
    return tr("a month ago", "a_month_ago");
}

QString S::aYearAgo() const
{
    return tr("a year ago", "a_year_ago");
}

QString S::admin() const
{
    return tr("Admin", "admin");
}

QString S::anHourAgo() const
{
    return tr("an hour ago", "an_hour_ago");
}

QString S::appName() const
{
    return tr("Brevalo Screen Capture", "app_name");
}

QString S::applicationPreferences() const
{
    return tr("Application Preferences", "application_preferences");
}

QString S::assetCapturingDesc(const QString& name) const
{
    return fill(tr("Screen capture is being uploaded to: %1", "asset_capturing_desc"), {name});
}

QString S::assetCreatedAt(const QString& date) const
{
    return fill(tr("Added: %1", "asset_created_at"), {date});
}

QString S::assetInfo(int snapshotDuration, const QString& snapshotResolution) const
{
    return assetInfo(QString::number(snapshotDuration), snapshotResolution);
}

QString S::assetInfo(const QString& snapshotDuration, const QString& snapshotResolution) const
{
    return fill(tr("Taking screen capture every %1 minutes. Upload resolution: %2.", "asset_info"),
                {snapshotDuration, snapshotResolution});
}

QString S::autostart() const
{
    return tr("Autostart", "autostart");
}

QString S::commonError() const
{
    return tr("Sorry! Something went wrong", "common_error");
}

QString S::commonErrorDesc() const
{
    return tr("The application has encountered an unknown error.\nPlease try again later.", "common_error_desc");
}

QString S::commonErrorRetry() const
{
    return tr("Something went wrong. Tap to try again.", "common_error_retry");
}

QString S::darkMode() const
{
    return tr("Dark Mode", "dark_mode");
}

QString S::daysAgo(int count) const
{
    return fill(tr("%1 days ago", "days_ago"), {QString::number(count)});
}

QString S::emailOrUsername() const
{
    return tr("Email or Username", "email_or_username");
}

QString S::exitConfirmContent() const
{
    return tr("Would you like to exit the app?", "exit_confirm_content");
}

QString S::hoursAgo(int count) const
{
    return fill(tr("%1 hours ago", "hours_ago"), {QString::number(count)});
}

QString S::justNow() const
{
    return tr("just now", "just_now");
}

QString S::lastCaptured(const QString& time) const
{
    return fill(tr("Last captured: %1", "last_captured"), {time});
}

QString S::lightMode() const
{
    return tr("Light Mode", "light_mode");
}

QString S::logOut() const
{
    return tr("Log out", "log_out");
}

QString S::login() const
{
    return tr("Login", "login");
}

QString S::loginFailedCommon() const
{
    return tr("Login failed", "login_failed_common");
}

QString S::logout() const
{
    return tr("Logout", "logout");
}

QString S::minutesAgo(int count) const
{
    return fill(tr("%1 minutes ago", "minutes_ago"), {QString::number(count)});
}

QString S::monthsAgo(int count) const
{
    return fill(tr("%1 months ago", "months_ago"), {QString::number(count)});
}

QString S::no() const
{
    return tr("No", "no");
}

QString S::noItems() const
{
    return tr("No items found", "no_items");
}

QString S::noItemsDesc() const
{
    return tr("The list is currently empty.", "no_items_desc");
}

QString S::noItemsFound() const
{
    return tr("No items found", "no_items_found");
}

QString S::notAValidEmailUsername() const
{
    return tr("Not a valid email or username", "not_a_valid_email_username");
}

QString S::brevalo() const
{
    return tr("Brevalo", "brevalo");
}

QString S::owner() const
{
    return tr("Owner", "owner");
}

QString S::password() const
{
    return tr("Password", "password");
}

QString S::pause() const
{
    return tr("Pause", "pause");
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

QString S::resume() const
{
    return tr("Resume", "resume");
}

QString S::search() const
{
    return tr("Search", "search");
}

QString S::secondsAgo(int count) const
{
    return fill(tr("%1 seconds ago", "seconds_ago"), {QString::number(count)});
}

QString S::selectAsset() const
{
    return tr("Select Asset", "select_asset");
}

QString S::selectAssetDesc() const
{
    return tr("Select the Panomira app to map to", "select_asset_desc");
}

QString S::shouldBeMoreThan6Letters() const
{
    return tr("Should be more than 6 letters", "should_be_more_than_6_letters");
}

QString S::stop() const
{
    return tr("Stop", "stop");
}

QString S::systemMode() const
{
    return tr("System Mode", "system_mode");
}

QString S::takeScreenshot() const
{
    return tr("Take Screenshot Now", "take_screenshot");
}

QString S::team() const
{
    return tr("Team:", "team");
}

QString S::tryAgain() const
{
    return tr("Try Again", "try_again");
}

QString S::uploadFailed() const
{
    return tr("Upload failed", "upload_failed");
}

QString S::uploadSuccess() const
{
    return tr("Uploaded Successfully", "upload_success");
}

QString S::uploading() const
{
    return tr("Uploading...", "uploading");
}

QString S::version(const QString& version) const
{
    return fill(tr("Version %1", "version"), {version});
}

QString S::wrongEmailOrPassword() const
{
    return tr("Wrong email or password", "wrong_email_or_password");
}

QString S::yearsAgo(int count) const
{
    return fill(tr("%1 years ago", "years_ago"), {QString::number(count)});
}

QString S::yes() const
{
    return tr("Yes", "yes");
}
} // namespace brevalo
