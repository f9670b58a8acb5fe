#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace brevalo {

class TrayService;

// What the tray icon tells without opening the window: the capture's state in the tooltip, and one
// notification when uploads start failing after they worked, and one when they work again, never one
// per cycle.
class TrayStatus {
public:
    explicit TrayStatus(std::shared_ptr<TrayService> tray);

    void signedOut();
    void noAssetSelected();
    void paused();
    void uploading();
    // The time of the capture, in milliseconds since the epoch.
    void uploaded(qint64 capturedAt);
    void uploadFailed(qint64 capturedAt);

    const QString& toolTip() const { return toolTip_; }

private:
    enum class Outcome { None, Succeeded, Failed };

    void show(const QString& state);
    static QString clock(qint64 milliseconds);

    std::shared_ptr<TrayService> tray_;
    QString toolTip_;
    Outcome lastOutcome_ = Outcome::None;
    // Whether the user was told that uploads fail; only then is the recovery worth a notification.
    bool failureNotified_ = false;
};

} // namespace brevalo
