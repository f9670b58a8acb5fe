#pragma once

#include "utils/streams/subscription.h"

#include <QString>

#include <memory>
#include <optional>

namespace brevalo {

class CaptureSession;
class CommandDesk;
class LocalDataSource;
struct CaptureSessionState;

// Keeps the team and the asset that the managed configuration names: once a user has signed in and the
// profile is loaded, a different stored team or selection is replaced by the managed one (through the same
// steps as the command line's --team and --asset). A name that matches nothing is logged and left.
class ManagedChoice {
public:
    ManagedChoice(std::shared_ptr<CaptureSession> session, std::shared_ptr<CommandDesk> desk,
                  std::shared_ptr<LocalDataSource> local, std::optional<QString> team, std::optional<QString> asset);
    ~ManagedChoice();

    ManagedChoice(const ManagedChoice&) = delete;
    ManagedChoice& operator=(const ManagedChoice&) = delete;

    void start();

private:
    void onState(const CaptureSessionState& state);

    std::shared_ptr<CaptureSession> session_;
    std::shared_ptr<CommandDesk> desk_;
    std::shared_ptr<LocalDataSource> local_;
    std::optional<QString> team_;
    std::optional<QString> asset_;
    bool applied_ = false;
    rx::Subscription following_;
};

} // namespace brevalo
