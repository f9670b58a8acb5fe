#include "ui/common/tray_status.h"

#include "l10n/l10n.h"
#include "platform/tray_service.h"
#include "ui/ui_texts.h"

#include <QDateTime>

namespace brevalo {

TrayStatus::TrayStatus(std::shared_ptr<TrayService> tray) : tray_(std::move(tray)) {}

void TrayStatus::signedOut()
{
    // A new sign-in starts a new story: no recovery is owed.
    lastOutcome_ = Outcome::None;
    failureNotified_ = false;
    show(UiTexts::signedOut());
}

void TrayStatus::noAssetSelected()
{
    show(UiTexts::noAssetSelected());
}

void TrayStatus::paused()
{
    show(UiTexts::paused());
}

void TrayStatus::uploading()
{
    show(UiTexts::uploadingNow());
}

void TrayStatus::uploaded(qint64 capturedAt)
{
    show(UiTexts::lastUpload(clock(capturedAt)));
    if (failureNotified_) {
        tray_->showMessage(S::current().appName(), UiTexts::uploadsRecovered(clock(capturedAt)));
        failureNotified_ = false;
    }
    lastOutcome_ = Outcome::Succeeded;
}

void TrayStatus::uploadFailed(qint64 capturedAt)
{
    show(UiTexts::uploadFailedAt(clock(capturedAt)));
    if (lastOutcome_ == Outcome::Succeeded && !failureNotified_) {
        tray_->showMessage(S::current().appName(), UiTexts::uploadsFailing(clock(capturedAt)));
        failureNotified_ = true;
    }
    lastOutcome_ = Outcome::Failed;
}

void TrayStatus::show(const QString& state)
{
    const QString text = S::current().appName() + u'\n' + state;
    if (text == toolTip_)
        return;
    toolTip_ = text;
    tray_->setToolTip(text);
}

QString TrayStatus::clock(qint64 milliseconds)
{
    return QDateTime::fromMSecsSinceEpoch(milliseconds).toString(QStringLiteral("HH:mm"));
}

} // namespace brevalo
