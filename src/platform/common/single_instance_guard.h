#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace brevalo {

// Keeps one running instance per user: two would capture and upload everything twice. The first
// instance holds a lock file and listens on a local socket (user-only access); a later launch finds the
// lock taken and asks the running instance, over that socket, to show its window, or hands it a command
// from its command line (one line of JSON each way).
class SingleInstanceGuard : public QObject {
    Q_OBJECT

public:
    // directory: where the lock file and the socket live (the user's runtime folder).
    SingleInstanceGuard(QString directory, QString name, QObject* parent = nullptr);
    ~SingleInstanceGuard() override;

    // True when this process is now the running instance.
    bool tryToRun();
    // From a second launch: asks the running instance to show itself. True once it acknowledged.
    bool activateRunningInstance(int timeoutMs = 5000);

    // Far above any command or answer (a status is a few hundred bytes).
    static constexpr qint64 kMaxLineBytes = 64 * 1024;
    // The running instance's answer to a command (one line of JSON, without the line end).
    using CommandHandler = std::function<QCoro::Task<QByteArray>(QByteArray command)>;
    void setCommandHandler(CommandHandler handler) { commandHandler_ = std::move(handler); }
    // From a later launch: the running instance's answer, or nothing when none runs or it did not answer
    // in time. Blocks.
    std::optional<QByteArray> sendCommand(const QByteArray& command, int timeoutMs = 30000);

Q_SIGNALS:
    void activationRequested();

private:
    void acceptConnections();
    void answer(QLocalSocket* socket, QByteArray command);

    QString directory_;
    QString name_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
    CommandHandler commandHandler_;
};

} // namespace brevalo
