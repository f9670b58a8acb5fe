#pragma once

#include "utils/streams/subscription.h"

#include <QString>

#include <memory>
#include <optional>

namespace brevalo {

class TrayService;
struct CaptureSessionState;
namespace rx {
template <class T> class Stream;
}

// What the tray icon tells without opening the window: the capture's state in the tooltip, and one
// notification when captures or uploads start failing after they worked, and one when they work again,
// never one per cycle.
class TrayStatus {
public:
    explicit TrayStatus(std::shared_ptr<TrayService> tray);
    // The session may outlive this object (it is torn down later).
    ~TrayStatus() { following_.cancel(); }
    TrayStatus(const TrayStatus&) = delete;
    TrayStatus& operator=(const TrayStatus&) = delete;

    // Shows the capture session's state from now on.
    void follow(const rx::Stream<CaptureSessionState>& states);
    void show(const CaptureSessionState& state);

    void signedOut();
    void noAssetSelected();
    void paused();
    void uploading();
    // The time of the capture, in milliseconds since the epoch.
    void uploaded(qint64 capturedAt);
    void uploadFailed(qint64 capturedAt);
    void captureFailed(qint64 failedAt);

    const QString& toolTip() const { return toolTip_; }

private:
    enum class Outcome { None, Succeeded, Failed };

    void showText(const QString& state);
    void failed(const QString& toolTip, const QString& notification);

    std::shared_ptr<TrayService> tray_;
    QString toolTip_;
    // The state line last shown, and the note under it while the chosen display is missing.
    QString shownState_;
    QString displayNote_;
    Outcome lastOutcome_ = Outcome::None;
    // Whether the user was told that uploads fail; only then is the recovery worth a notification.
    bool failureNotified_ = false;
    rx::Subscription following_;
};

} // namespace brevalo
