#include "ui/common/tray_status.h"

#include "domain/capture_session.h"
#include "l10n/l10n.h"
#include "platform/tray_service.h"
#include "ui/ui_texts.h"
#include "utils/date_time_helper.h"

namespace brevalo {

TrayStatus::TrayStatus(std::shared_ptr<TrayService> tray) : tray_(std::move(tray)) {}

void TrayStatus::follow(const rx::Stream<CaptureSessionState>& states)
{
    following_ = states.listen([this](const CaptureSessionState& state) { show(state); });
}

void TrayStatus::show(const CaptureSessionState& state)
{
    if (!state.signedIn) {
        signedOut();
        return;
    }
    if (!state.accessAllowed)
        return;
    const auto& selection = state.selection;
    if (!selection || !selection->asset()) {
        noAssetSelected();
        return;
    }
    if (selection->pause()) {
        paused();
        return;
    }
    if (!state.lastCycle)
        return;
    switch (state.lastCycle->status) {
    case CaptureReport::Status::Uploading:
        uploading();
        break;
    case CaptureReport::Status::Uploaded:
        uploaded(state.lastCycle->at);
        break;
    case CaptureReport::Status::UploadFailed:
        uploadFailed(state.lastCycle->at);
        break;
    case CaptureReport::Status::CaptureFailed:
        captureFailed(state.lastCycle->at);
        break;
    }
}

void TrayStatus::signedOut()
{
    // A new sign-in starts a new story: no recovery is owed.
    lastOutcome_ = Outcome::None;
    failureNotified_ = false;
    showText(UiTexts::signedOut());
}

void TrayStatus::noAssetSelected()
{
    showText(UiTexts::noAssetSelected());
}

void TrayStatus::paused()
{
    showText(UiTexts::paused());
}

void TrayStatus::uploading()
{
    showText(UiTexts::uploadingNow());
}

void TrayStatus::uploaded(qint64 capturedAt)
{
    showText(UiTexts::lastUpload(DateTimeHelper::clockTime(capturedAt)));
    if (failureNotified_) {
        tray_->showMessage(S::current().appName(), UiTexts::uploadsRecovered(DateTimeHelper::clockTime(capturedAt)));
        failureNotified_ = false;
    }
    lastOutcome_ = Outcome::Succeeded;
}

void TrayStatus::uploadFailed(qint64 capturedAt)
{
    const QString time = DateTimeHelper::clockTime(capturedAt);
    failed(UiTexts::uploadFailedAt(time), UiTexts::uploadsFailing(time));
}

void TrayStatus::captureFailed(qint64 failedAt)
{
    const QString time = DateTimeHelper::clockTime(failedAt);
    failed(UiTexts::captureFailedAt(time), UiTexts::capturesFailing(time));
}

void TrayStatus::failed(const QString& toolTip, const QString& notification)
{
    showText(toolTip);
    if (lastOutcome_ == Outcome::Succeeded && !failureNotified_) {
        tray_->showMessage(S::current().appName(), notification);
        failureNotified_ = true;
    }
    lastOutcome_ = Outcome::Failed;
}

void TrayStatus::showText(const QString& state)
{
    const QString text = S::current().appName() + u'\n' + state;
    if (text == toolTip_)
        return;
    toolTip_ = text;
    tray_->setToolTip(text);
}

} // namespace brevalo
