#pragma once

#include "utils/streams/subscription.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace brevalo {

class CaptureSession;
class CommandDesk;
namespace rx {
class Scheduler;
}
class Settings;
struct CaptureSessionState;

// Keeps the team and the asset that the managed configuration names: after each sign-in, once the profile is
// loaded, a different stored team or selection is replaced by the managed one (through the same steps as the
// command line's --team and --asset, which the file's lock does not stop here). What of the file matches
// nothing here (a team or an asset of no such name, a display that is not connected) is a problem that names
// the file and its key: on standard error and in the log when it appears, and in the session's state, which
// the home screen and the status show, while it lasts.
class ManagedChoice {
public:
    struct Managed {
        // The file, as messages name it.
        QString file;
        std::optional<QString> team;
        std::optional<QString> asset;
        std::optional<QString> display;
    };

    ManagedChoice(std::shared_ptr<CaptureSession> session, std::shared_ptr<CommandDesk> desk,
                  std::shared_ptr<Settings> settings, Managed managed, rx::Scheduler& scheduler);
    ~ManagedChoice();

    ManagedChoice(const ManagedChoice&) = delete;
    ManagedChoice& operator=(const ManagedChoice&) = delete;

    void start();

private:
    void onState(const CaptureSessionState& state);
    // The team's and the asset's problems found by the latest applying, and the display's now.
    void publish(const CaptureSessionState& state);

    std::shared_ptr<CaptureSession> session_;
    std::shared_ptr<CommandDesk> desk_;
    std::shared_ptr<Settings> settings_;
    Managed managed_;
    rx::Scheduler& scheduler_;
    // The problems handed to the session on the next turn of the event loop: never from within the
    // delivery of a state, whose later listeners would then get the older state after the newer one.
    rx::Subscription handing_;
    bool applied_ = false;
    QStringList choiceProblems_;
    // Every problem told on standard error so far, so that each is told once.
    QStringList told_;
    rx::Subscription following_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace brevalo
