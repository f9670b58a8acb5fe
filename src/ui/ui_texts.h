#pragma once

#include <QCoreApplication>
#include <QString>

namespace brevalo {

class UiTexts {
    Q_DECLARE_TR_FUNCTIONS(UiTexts)

public:
    static QString noRouteDefinedFor(const QString& name) { return tr("No route defined for ") + name; }

    // The sign-in fields' hints: a sample address, and twelve bullets.
    static QString emailHint() { return tr("name@example.com"); }
    static QString passwordHint() { return QString(12, QChar(0x2022)); }

    // The tray icon's tooltip and notifications.
    static QString signedOut() { return tr("Signed out"); }
    static QString noAssetSelected() { return tr("No asset selected"); }
    static QString paused() { return tr("Paused"); }
    static QString uploadingNow() { return tr("Uploading\u2026"); }
    static QString lastUpload(const QString& time) { return tr("Last upload %1").arg(time); }
    static QString uploadFailedAt(const QString& time) { return tr("Upload failed at %1").arg(time); }
    static QString uploadsFailing(const QString& time)
    {
        return tr("Uploads are failing (since %1). The captures go on and are retried.").arg(time);
    }
    static QString uploadsRecovered(const QString& time) { return tr("Uploads work again (%1).").arg(time); }
    static QString captureFailedAt(const QString& time) { return tr("Capture failed at %1").arg(time); }
    static QString capturesFailing(const QString& time)
    {
        return tr("Screen captures are failing (since %1). The program keeps trying.").arg(time);
    }

    // The drawer's switch for retrying a failed capture cycle before the next regular one.
    static QString retryUploads() { return tr("Retry failed uploads"); }

    // Names of controls that show no text, for screen readers.
    static QString showPassword() { return tr("Show password"); }
    static QString hidePassword() { return tr("Hide password"); }
    static QString busy() { return tr("Please wait"); }
    static QString menu() { return tr("Menu"); }
    static QString displayMode() { return tr("Display mode"); }
    static QString back() { return tr("Back"); }
};

} // namespace brevalo
