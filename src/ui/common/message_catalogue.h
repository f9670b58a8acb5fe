#pragma once

#include "app/device_locale.h"
#include "data/models/app_options.h"
#include "l10n/l10n.h"
#include "utils/streams/stream.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;

namespace brevalo {

// The catalogue's fixed texts as QML reads them (`Texts.login`): the one way the pages reach a text. It
// follows the stored app options: each new locale is loaded into the catalogue and `changed` makes every
// binding read its text again. A text with values, or one chosen by state (Pause or Resume), comes from
// the page's state holder, which re-reads it on `changed`.
class MessageCatalogue : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Texts)
    QML_SINGLETON
    Q_PROPERTY(QString appName READ appName NOTIFY changed FINAL)
    Q_PROPERTY(QString applicationPreferences READ applicationPreferences NOTIFY changed FINAL)
    Q_PROPERTY(QString autostart READ autostart NOTIFY changed FINAL)
    Q_PROPERTY(QString back READ back NOTIFY changed FINAL)
    Q_PROPERTY(QString brevalo READ brevalo NOTIFY changed FINAL)
    Q_PROPERTY(QString busy READ busy NOTIFY changed FINAL)
    Q_PROPERTY(QString commonError READ commonError NOTIFY changed FINAL)
    Q_PROPERTY(QString commonErrorDesc READ commonErrorDesc NOTIFY changed FINAL)
    Q_PROPERTY(QString commonErrorRetry READ commonErrorRetry NOTIFY changed FINAL)
    Q_PROPERTY(QString darkMode READ darkMode NOTIFY changed FINAL)
    Q_PROPERTY(QString displayMode READ displayMode NOTIFY changed FINAL)
    Q_PROPERTY(QString emailHint READ emailHint NOTIFY changed FINAL)
    Q_PROPERTY(QString emailOrUsername READ emailOrUsername NOTIFY changed FINAL)
    Q_PROPERTY(QString lightMode READ lightMode NOTIFY changed FINAL)
    Q_PROPERTY(QString logOut READ logOut NOTIFY changed FINAL)
    Q_PROPERTY(QString login READ login NOTIFY changed FINAL)
    Q_PROPERTY(QString logout READ logout NOTIFY changed FINAL)
    Q_PROPERTY(QString menu READ menu NOTIFY changed FINAL)
    Q_PROPERTY(QString noItems READ noItems NOTIFY changed FINAL)
    Q_PROPERTY(QString noItemsDesc READ noItemsDesc NOTIFY changed FINAL)
    Q_PROPERTY(QString password READ password NOTIFY changed FINAL)
    Q_PROPERTY(QString passwordHint READ passwordHint NOTIFY changed FINAL)
    Q_PROPERTY(QString retryUploads READ retryUploads NOTIFY changed FINAL)
    Q_PROPERTY(QString uploadBlankScreens READ uploadBlankScreens NOTIFY changed FINAL)
    Q_PROPERTY(QString uploadOnlyChanged READ uploadOnlyChanged NOTIFY changed FINAL)
    Q_PROPERTY(QString display READ display NOTIFY changed FINAL)
    Q_PROPERTY(QString search READ search NOTIFY changed FINAL)
    Q_PROPERTY(QString selectAsset READ selectAsset NOTIFY changed FINAL)
    Q_PROPERTY(QString stop READ stop NOTIFY changed FINAL)
    Q_PROPERTY(QString themeChoice READ themeChoice NOTIFY changed FINAL)
    Q_PROPERTY(QString systemMode READ systemMode NOTIFY changed FINAL)
    Q_PROPERTY(QString takeScreenshot READ takeScreenshot NOTIFY changed FINAL)
    Q_PROPERTY(QString team READ team NOTIFY changed FINAL)
    Q_PROPERTY(QString tryAgain READ tryAgain NOTIFY changed FINAL)

public:
    MessageCatalogue(rx::Stream<AppOptions> options, std::shared_ptr<DeviceLocale> deviceLocale);
    ~MessageCatalogue() override;

    static MessageCatalogue* create(QQmlEngine* engine, QJSEngine*);

    QString appName() const { return S::current().appName(); }
    QString applicationPreferences() const { return S::current().applicationPreferences(); }
    QString autostart() const { return S::current().autostart(); }
    QString back() const { return S::current().back(); }
    QString brevalo() const { return S::current().brevalo(); }
    QString busy() const { return S::current().busy(); }
    QString commonError() const { return S::current().commonError(); }
    QString commonErrorDesc() const { return S::current().commonErrorDesc(); }
    QString commonErrorRetry() const { return S::current().commonErrorRetry(); }
    QString darkMode() const { return S::current().darkMode(); }
    QString displayMode() const { return S::current().displayMode(); }
    QString emailHint() const { return S::current().emailHint(); }
    QString emailOrUsername() const { return S::current().emailOrUsername(); }
    QString lightMode() const { return S::current().lightMode(); }
    QString logOut() const { return S::current().logOut(); }
    QString login() const { return S::current().login(); }
    QString logout() const { return S::current().logout(); }
    QString menu() const { return S::current().menu(); }
    QString noItems() const { return S::current().noItems(); }
    QString noItemsDesc() const { return S::current().noItemsDesc(); }
    QString password() const { return S::current().password(); }
    QString passwordHint() const { return S::current().passwordHint(); }
    QString retryUploads() const { return S::current().retryUploads(); }
    QString uploadBlankScreens() const { return S::current().uploadBlankScreens(); }
    QString uploadOnlyChanged() const { return S::current().uploadOnlyChanged(); }
    QString display() const { return S::current().display(); }
    QString search() const { return S::current().search(); }
    QString selectAsset() const { return S::current().selectAsset(); }
    QString stop() const { return S::current().stop(); }
    QString themeChoice() const { return S::current().themeChoice(); }
    QString systemMode() const { return S::current().systemMode(); }
    QString takeScreenshot() const { return S::current().takeScreenshot(); }
    QString team() const { return S::current().team(); }
    QString tryAgain() const { return S::current().tryAgain(); }

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<DeviceLocale> deviceLocale_;
    rx::Subscription options_;
};

} // namespace brevalo
