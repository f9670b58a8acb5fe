#pragma once

#include "app/device_locale.h"
#include "data/models/app_options.h"
#include "l10n/l10n.h"
#include "ui/ui_texts.h"
#include "utils/streams/stream.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;

namespace brevalo {

// The message catalogue and the date format as QML reads them (`Texts.login`, `Texts.version(v)`). It
// follows the stored app options: each new locale is loaded into the catalogue and `changed` makes every
// binding read its text again. Texts with values are computed where the value lives, usually in a page's
// view model, which re-reads them on `changed`.
class MessageCatalogue : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Texts)
    QML_SINGLETON
    Q_PROPERTY(QString aDayAgo READ aDayAgo NOTIFY changed FINAL)
    Q_PROPERTY(QString aMinuteAgo READ aMinuteAgo NOTIFY changed FINAL)
    Q_PROPERTY(QString aMonthAgo READ aMonthAgo NOTIFY changed FINAL)
    Q_PROPERTY(QString aYearAgo READ aYearAgo NOTIFY changed FINAL)
    Q_PROPERTY(QString admin READ admin NOTIFY changed FINAL)
    Q_PROPERTY(QString anHourAgo READ anHourAgo NOTIFY changed FINAL)
    Q_PROPERTY(QString appName READ appName NOTIFY changed FINAL)
    Q_PROPERTY(QString applicationPreferences READ applicationPreferences NOTIFY changed FINAL)
    Q_PROPERTY(QString autostart READ autostart NOTIFY changed FINAL)
    Q_PROPERTY(QString commonError READ commonError NOTIFY changed FINAL)
    Q_PROPERTY(QString commonErrorDesc READ commonErrorDesc NOTIFY changed FINAL)
    Q_PROPERTY(QString commonErrorRetry READ commonErrorRetry NOTIFY changed FINAL)
    Q_PROPERTY(QString darkMode READ darkMode NOTIFY changed FINAL)
    Q_PROPERTY(QString emailOrUsername READ emailOrUsername NOTIFY changed FINAL)
    Q_PROPERTY(QString exitConfirmContent READ exitConfirmContent NOTIFY changed FINAL)
    Q_PROPERTY(QString justNow READ justNow NOTIFY changed FINAL)
    Q_PROPERTY(QString lightMode READ lightMode NOTIFY changed FINAL)
    Q_PROPERTY(QString logOut READ logOut NOTIFY changed FINAL)
    Q_PROPERTY(QString login READ login NOTIFY changed FINAL)
    Q_PROPERTY(QString loginFailedCommon READ loginFailedCommon NOTIFY changed FINAL)
    Q_PROPERTY(QString logout READ logout NOTIFY changed FINAL)
    Q_PROPERTY(QString no READ no NOTIFY changed FINAL)
    Q_PROPERTY(QString noItems READ noItems NOTIFY changed FINAL)
    Q_PROPERTY(QString noItemsDesc READ noItemsDesc NOTIFY changed FINAL)
    Q_PROPERTY(QString noItemsFound READ noItemsFound NOTIFY changed FINAL)
    Q_PROPERTY(QString notAValidEmailUsername READ notAValidEmailUsername NOTIFY changed FINAL)
    Q_PROPERTY(QString brevalo READ brevalo NOTIFY changed FINAL)
    Q_PROPERTY(QString owner READ owner NOTIFY changed FINAL)
    Q_PROPERTY(QString password READ password NOTIFY changed FINAL)
    Q_PROPERTY(QString pause READ pause NOTIFY changed FINAL)
    Q_PROPERTY(QString requestAccess READ requestAccess NOTIFY changed FINAL)
    Q_PROPERTY(QString requestPermissionDesc READ requestPermissionDesc NOTIFY changed FINAL)
    Q_PROPERTY(QString resume READ resume NOTIFY changed FINAL)
    Q_PROPERTY(QString search READ search NOTIFY changed FINAL)
    Q_PROPERTY(QString selectAsset READ selectAsset NOTIFY changed FINAL)
    Q_PROPERTY(QString selectAssetDesc READ selectAssetDesc NOTIFY changed FINAL)
    Q_PROPERTY(QString shouldBeMoreThan6Letters READ shouldBeMoreThan6Letters NOTIFY changed FINAL)
    Q_PROPERTY(QString stop READ stop NOTIFY changed FINAL)
    Q_PROPERTY(QString systemMode READ systemMode NOTIFY changed FINAL)
    Q_PROPERTY(QString takeScreenshot READ takeScreenshot NOTIFY changed FINAL)
    Q_PROPERTY(QString team READ team NOTIFY changed FINAL)
    Q_PROPERTY(QString tryAgain READ tryAgain NOTIFY changed FINAL)
    Q_PROPERTY(QString uploadFailed READ uploadFailed NOTIFY changed FINAL)
    Q_PROPERTY(QString uploadSuccess READ uploadSuccess NOTIFY changed FINAL)
    Q_PROPERTY(QString uploading READ uploading NOTIFY changed FINAL)
    Q_PROPERTY(QString wrongEmailOrPassword READ wrongEmailOrPassword NOTIFY changed FINAL)
    Q_PROPERTY(QString yes READ yes NOTIFY changed FINAL)
    Q_PROPERTY(QString emailHint READ emailHint NOTIFY changed FINAL)
    Q_PROPERTY(QString passwordHint READ passwordHint NOTIFY changed FINAL)
    Q_PROPERTY(QString showPasswordLabel READ showPasswordLabel NOTIFY changed FINAL)
    Q_PROPERTY(QString hidePasswordLabel READ hidePasswordLabel NOTIFY changed FINAL)
    Q_PROPERTY(QString busyLabel READ busyLabel NOTIFY changed FINAL)
    Q_PROPERTY(QString menuLabel READ menuLabel NOTIFY changed FINAL)
    Q_PROPERTY(QString displayModeLabel READ displayModeLabel NOTIFY changed FINAL)
    Q_PROPERTY(QString backLabel READ backLabel NOTIFY changed FINAL)
    Q_PROPERTY(QString retryUploads READ retryUploads NOTIFY changed FINAL)

public:
    MessageCatalogue(rx::Stream<AppOptions> options, std::shared_ptr<DeviceLocale> deviceLocale);
    ~MessageCatalogue() override;

    static MessageCatalogue* create(QQmlEngine* engine, QJSEngine*);

    QString aDayAgo() const { return S::current().aDayAgo(); }
    QString aMinuteAgo() const { return S::current().aMinuteAgo(); }
    QString aMonthAgo() const { return S::current().aMonthAgo(); }
    QString aYearAgo() const { return S::current().aYearAgo(); }
    QString admin() const { return S::current().admin(); }
    QString anHourAgo() const { return S::current().anHourAgo(); }
    QString appName() const { return S::current().appName(); }
    QString applicationPreferences() const { return S::current().applicationPreferences(); }
    QString autostart() const { return S::current().autostart(); }
    QString commonError() const { return S::current().commonError(); }
    QString commonErrorDesc() const { return S::current().commonErrorDesc(); }
    QString commonErrorRetry() const { return S::current().commonErrorRetry(); }
    QString darkMode() const { return S::current().darkMode(); }
    QString emailOrUsername() const { return S::current().emailOrUsername(); }
    QString exitConfirmContent() const { return S::current().exitConfirmContent(); }
    QString justNow() const { return S::current().justNow(); }
    QString lightMode() const { return S::current().lightMode(); }
    QString logOut() const { return S::current().logOut(); }
    QString login() const { return S::current().login(); }
    QString loginFailedCommon() const { return S::current().loginFailedCommon(); }
    QString logout() const { return S::current().logout(); }
    QString no() const { return S::current().no(); }
    QString noItems() const { return S::current().noItems(); }
    QString noItemsDesc() const { return S::current().noItemsDesc(); }
    QString noItemsFound() const { return S::current().noItemsFound(); }
    QString notAValidEmailUsername() const { return S::current().notAValidEmailUsername(); }
    QString brevalo() const { return S::current().brevalo(); }
    QString owner() const { return S::current().owner(); }
    QString password() const { return S::current().password(); }
    QString pause() const { return S::current().pause(); }
    QString requestAccess() const { return S::current().requestAccess(); }
    QString requestPermissionDesc() const { return S::current().requestPermissionDesc(); }
    QString resume() const { return S::current().resume(); }
    QString search() const { return S::current().search(); }
    QString selectAsset() const { return S::current().selectAsset(); }
    QString selectAssetDesc() const { return S::current().selectAssetDesc(); }
    QString shouldBeMoreThan6Letters() const { return S::current().shouldBeMoreThan6Letters(); }
    QString stop() const { return S::current().stop(); }
    QString systemMode() const { return S::current().systemMode(); }
    QString takeScreenshot() const { return S::current().takeScreenshot(); }
    QString team() const { return S::current().team(); }
    QString tryAgain() const { return S::current().tryAgain(); }
    QString uploadFailed() const { return S::current().uploadFailed(); }
    QString uploadSuccess() const { return S::current().uploadSuccess(); }
    QString uploading() const { return S::current().uploading(); }
    QString wrongEmailOrPassword() const { return S::current().wrongEmailOrPassword(); }
    QString yes() const { return S::current().yes(); }

    QString emailHint() const { return UiTexts::emailHint(); }
    QString passwordHint() const { return UiTexts::passwordHint(); }
    QString showPasswordLabel() const { return UiTexts::showPassword(); }
    QString hidePasswordLabel() const { return UiTexts::hidePassword(); }
    QString busyLabel() const { return UiTexts::busy(); }
    QString menuLabel() const { return UiTexts::menu(); }
    QString displayModeLabel() const { return UiTexts::displayMode(); }
    QString backLabel() const { return UiTexts::back(); }
    QString retryUploads() const { return UiTexts::retryUploads(); }

    Q_INVOKABLE QString version(const QString& version) const { return S::current().version(version); }
    // "yyyy/MM/dd hh:mm:ss AP" in local time; empty for a time outside the calendar.
    Q_INVOKABLE QString dateTime(qint64 milliseconds) const;

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<DeviceLocale> deviceLocale_;
    rx::Subscription options_;
};

} // namespace brevalo
