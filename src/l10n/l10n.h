#pragma once

#include "data/models/locale.h"

#include <QCoreApplication>
#include <QString>

#include <QCoro/QCoroTask>

#include <initializer_list>

namespace brevalo {

// The texts the screens show, one accessor per message. Each goes through Qt's translation system under
// the context "S" with the message name as disambiguation, so a translation file adds a language; the
// English text compiled in here is used wherever no translation is installed. A text with values is its
// fixed pieces with the values' text forms put in their places (no plural rules: "1 days ago").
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

    QString aDayAgo() const;
    QString aMinuteAgo() const;
    QString aMonthAgo() const;
    QString aYearAgo() const;
    QString admin() const;
    QString anHourAgo() const;
    QString appName() const;
    QString applicationPreferences() const;
    QString assetCapturingDesc(const QString& name) const;
    QString assetCreatedAt(const QString& date) const;
    QString assetInfo(int snapshotDuration, const QString& snapshotResolution) const;
    // The values as texts, for a period that may be absent ("null") or beyond an int.
    QString assetInfo(const QString& snapshotDuration, const QString& snapshotResolution) const;
    QString autostart() const;
    QString commonError() const;
    QString commonErrorDesc() const;
    QString commonErrorRetry() const;
    QString darkMode() const;
    QString daysAgo(int count) const;
    QString emailOrUsername() const;
    QString exitConfirmContent() const;
    QString hoursAgo(int count) const;
    QString justNow() const;
    QString lastCaptured(const QString& time) const;
    QString lightMode() const;
    QString logOut() const;
    QString login() const;
    QString loginFailedCommon() const;
    QString logout() const;
    QString minutesAgo(int count) const;
    QString monthsAgo(int count) const;
    QString no() const;
    QString noItems() const;
    QString noItemsDesc() const;
    QString noItemsFound() const;
    QString notAValidEmailUsername() const;
    QString brevalo() const;
    QString owner() const;
    QString password() const;
    QString pause() const;
    QString requestAccess() const;
    QString requestPermissionDesc() const;
    QString resume() const;
    QString search() const;
    QString secondsAgo(int count) const;
    QString selectAsset() const;
    QString selectAssetDesc() const;
    QString shouldBeMoreThan6Letters() const;
    QString stop() const;
    QString systemMode() const;
    QString takeScreenshot() const;
    QString team() const;
    QString tryAgain() const;
    QString uploadFailed() const;
    QString uploadSuccess() const;
    QString uploading() const;
    QString version(const QString& version) const;
    QString wrongEmailOrPassword() const;
    QString yearsAgo(int count) const;
    QString yes() const;

private:
    // Puts each value in the place of its %n in one pass, so a value that itself holds "%2" stays as is.
    static QString fill(const QString& pattern, std::initializer_list<QString> values);
};

} // namespace brevalo
