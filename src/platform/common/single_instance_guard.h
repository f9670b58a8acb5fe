#pragma once

#include "utils/streams/subscription.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QFileSystemWatcher;
class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace brevalo {

namespace rx {
class Scheduler;
}

// Keeps one running instance per user: two would capture and upload everything twice. The first
// instance holds a lock file and listens on a local socket; a later launch finds the lock taken and asks
// the running instance, over that socket, to show its window, or hands it a command from its command
// line (one line of JSON each way).
//
// The folder must be this user's alone (the caller checks it: privateFolderProblem), and both ends check
// that the other one runs as this user before a byte goes over the socket.
//
// The running instance's channel survives its users: a connection that sends no whole line within a few
// seconds is closed, open connections are capped well under the process's descriptor limit (the oldest that
// waits for its line goes first), and when listening ends without being asked to (the toolkit stops at a
// failed accept, as when descriptors run out) or the socket file disappears, the socket is made again.
class SingleInstanceGuard : public QObject {
    Q_OBJECT

public:
    // How long a connection may take to send its line.
    static constexpr qint64 kIdleMs = 5000;
    // How soon listening is tried again after it failed, doubling up to the cap.
    static constexpr qint64 kRelistenMs = 500;
    static constexpr qint64 kMaxRelistenMs = 30000;

    // directory: where the lock file and the socket live (the user's runtime folder). scheduler: the timers'
    // clock (the guard keeps real time of its own without one).
    SingleInstanceGuard(QString directory, QString name, QObject* parent = nullptr, rx::Scheduler* scheduler = nullptr);
    ~SingleInstanceGuard() override;

    // True when this process is now the running instance. False when another one holds the lock, or when
    // the lock could not be taken at all (lockProblem() says why).
    bool tryToRun();
    // Why the lock file could not be used; empty when another instance simply holds it.
    const QString& lockProblem() const { return lockProblem_; }
    // The running instance (this one) could not listen, so later launches cannot reach it: why. Empty when
    // it listens.
    const QString& listenProblem() const { return listenProblem_; }

    // From a second launch: asks the running instance to show itself. True once it acknowledged.
    bool activateRunningInstance(int timeoutMs = 5000);

    enum class Launch {
        // This process is now the running instance.
        Run,
        // The running instance was asked to show itself and did.
        HandedOver,
        // An instance holds the lock and does not answer, or the lock cannot be used (lockProblem()).
        Refused,
    };
    // What a launch of the program does: runs, or hands over to the running instance. A lock held only for
    // a moment (a command line that looked whether the program runs, or changed its stored settings while
    // none ran) is taken once it is free, rather than refusing to start.
    Launch launch(int activationTimeoutMs = 5000);

    // Far above any command or answer (a status is a few hundred bytes).
    static constexpr qint64 kMaxLineBytes = 64 * 1024;
    // The running instance's answer to a command (one line of JSON, without the line end).
    using CommandHandler = std::function<QCoro::Task<QByteArray>(QByteArray command)>;
    void setCommandHandler(CommandHandler handler) { commandHandler_ = std::move(handler); }

    struct Reply {
        enum class Outcome {
            Answered,
            // Nobody holds the lock: the stored state is the program's to change.
            NotRunning,
            // An instance runs (it holds the lock) but did not answer: busy, hung or deaf. Nothing may be
            // changed behind its back.
            NoAnswer,
        };
        Outcome outcome = Outcome::NotRunning;
        QByteArray answer;
        // For NoAnswer: why.
        QString problem;
    };
    // From a later launch: hands the running instance a command and waits for its answer. Blocks. The
    // instance does not run a command that reaches it after the wait is over.
    Reply sendCommand(const QByteArray& command, int timeoutMs = 30000);
    // From a later launch: whether an instance holds the lock.
    bool isRunning() const;
    // The running instance's open connections from later launches, and how many it keeps at most.
    int openConnections() const;
    static int maxConnections();

Q_SIGNALS:
    void activationRequested();

private:
    struct Connection {
        QPointer<QLocalSocket> socket;
        // Its line came; its answer is being made, and it is no longer idle.
        bool answering = false;
        rx::Subscription idle;
    };

    // Listens on the socket; why not, when it cannot.
    bool listen();
    // Makes the socket again where listening ended or its file went.
    void keepListening();
    void acceptConnections();
    void forget(QLocalSocket* socket);
    void answer(QLocalSocket* socket, QByteArray command);
    QString socketPath() const;
    QString problemPath() const;
    // Connects to the running instance's socket and checks who listens; why not, when it could not.
    std::optional<QString> connectToRunningInstance(QLocalSocket& socket, int timeoutMs) const;

    QString directory_;
    QString name_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
    std::unique_ptr<rx::Scheduler> ownScheduler_;
    rx::Scheduler* scheduler_;
    std::vector<Connection> connections_;
    // Tells when the socket file goes, and when the toolkit's closing of a failed server removes it.
    std::unique_ptr<QFileSystemWatcher> watcher_;
    rx::Subscription relisten_;
    qint64 relistenDelayMs_ = kRelistenMs;
    CommandHandler commandHandler_;
    QString lockProblem_;
    QString listenProblem_;
};

} // namespace brevalo
