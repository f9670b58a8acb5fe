#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace brevalo::demo {

// Faults the service plays on purpose, for soak runs: every n-th request on the upload path (the upload
// options and the assembly) takes the next fault of a list, which repeats.
class FaultPlan {
public:
    enum class Fault {
        ServerError,    // 500
        Unavailable,    // 503
        Hang,           // no answer, the connection left open
        Drop,           // the connection reset without an answer
        Malformed,      // 200 with a body that is not the expected JSON
        SocketDrop,     // every subscription socket dropped; the request itself is answered
        RefreshRefused, // the next token renewal answered 503; the request itself is answered
        HostileFrames,  // every subscription socket gets frames no client understands; the request is answered
        Deep,           // 200 with a JSON body nested 100,000 deep
        Trickle,        // 200 whose body arrives a byte a second (upload options only: the GraphQL call's
                        // total deadline ends it)
    };

    FaultPlan() = default;
    // The list names faults as "500", "503", "hang", "drop", "malformed", "socket-drop", "refresh", "frames",
    // "deep", "trickle", each
    // optionally with ":n" to play it at most n times (a hung answer costs the client a minute);
    // std::nullopt for an unknown name or every < 1.
    static std::optional<FaultPlan> parse(const QString& list, int every);

    bool active() const { return !faults_.empty() && !paused_; }
    // A paused plan plays nothing until resumed, so that a run can end with nothing in flight.
    void setPaused(bool paused) { paused_ = paused; }
    // The fault for the next request on the upload path, if it is its turn; a trickle waits for a request
    // for the upload options.
    std::optional<Fault> next(bool uploadOptions);
    // Counts a fault that took effect.
    void record(Fault fault) { ++injected_[fault]; }

    int injected() const;
    std::map<QString, int> injectedByName() const;
    static QString nameOf(Fault fault);

private:
    struct Entry {
        Fault fault;
        std::optional<int> left;
    };
    std::vector<Entry> faults_;
    int every_ = 0;
    bool paused_ = false;
    int requests_ = 0;
    std::size_t position_ = 0;
    std::map<Fault, int> injected_;
};

} // namespace brevalo::demo
