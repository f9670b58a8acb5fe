#include "ui/common/tray_status.h"

#include "domain/capture_session.h"
#include "l10n/l10n.h"
#include "platform/tray_service.h"
#include "ui/common/display_missing_text.h"
#include "ui/common/held_back_text.h"
#include "utils/date_time_helper.h"

namespace brevalo {

TrayStatus::TrayStatus(std::shared_ptr<TrayService> tray) : tray_(std::move(tray)) {}

void TrayStatus::follow(const rx::Stream<CaptureSessionState>& states)
{
    following_ = states.listen([this](const CaptureSessionState& state) { show(state); });
}

void TrayStatus::show(const CaptureSessionState& state)
{
    const QString displayNote =
        displayMissingText(state.display.choice, state.display.pick, state.display.primaryStandsIn);
    if (displayNote != displayNote_) {
        displayNote_ = displayNote;
        // The line under the state changes, whatever the state does.
        if (!shownState_.isEmpty())
            showText(shownState_);
    }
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
    if (state.held) {
        showText(heldBackText(*state.held));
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
    showText(S::current().signedOut());
}

void TrayStatus::noAssetSelected()
{
    showText(S::current().noAssetSelected());
}

void TrayStatus::paused()
{
    showText(S::current().paused());
}

void TrayStatus::uploading()
{
    showText(S::current().uploadingNow());
}

void TrayStatus::uploaded(qint64 capturedAt)
{
    showText(S::current().lastUpload(DateTimeHelper::clockTime(capturedAt)));
    if (failureNotified_) {
        tray_->showMessage(S::current().appName(),
                           S::current().uploadsRecovered(DateTimeHelper::clockTime(capturedAt)));
        failureNotified_ = false;
    }
    lastOutcome_ = Outcome::Succeeded;
}

void TrayStatus::uploadFailed(qint64 capturedAt)
{
    const QString time = DateTimeHelper::clockTime(capturedAt);
    failed(S::current().uploadFailedAt(time), S::current().uploadsFailing(time));
}

void TrayStatus::captureFailed(qint64 failedAt)
{
    const QString time = DateTimeHelper::clockTime(failedAt);
    failed(S::current().captureFailedAt(time), S::current().capturesFailing(time));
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
    shownState_ = state;
    QString text = S::current().appName() + u'\n' + state;
    if (!displayNote_.isEmpty())
        text += u'\n' + displayNote_;
    if (text == toolTip_)
        return;
    toolTip_ = text;
    tray_->setToolTip(text);
}

} // namespace brevalo
