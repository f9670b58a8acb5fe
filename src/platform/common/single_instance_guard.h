#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

namespace brevalo {

// Keeps one running instance per user: two would capture and upload everything twice. The first
// instance holds a lock file and listens on a local socket (user-only access); a later launch finds the
// lock taken and asks the running instance, over that socket, to show its window.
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

Q_SIGNALS:
    void activationRequested();

private:
    void acceptConnections();

    QString directory_;
    QString name_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
};

} // namespace brevalo
