#include "platform/common/single_instance_guard.h"

#include "utils/log_categories.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

namespace brevalo {
namespace {

constexpr char activateRequest[] = "activate\n";
constexpr char acknowledgement[] = "ok\n";

} // namespace

SingleInstanceGuard::SingleInstanceGuard(QString directory, QString name, QObject* parent)
    : QObject(parent), directory_(std::move(directory)), name_(std::move(name))
{}

SingleInstanceGuard::~SingleInstanceGuard() = default;

bool SingleInstanceGuard::tryToRun()
{
    QDir().mkpath(directory_);
    lock_ = std::make_unique<QLockFile>(QDir(directory_).filePath(name_ + QStringLiteral(".lock")));
    // A lock left by a crashed instance is recognised by its dead process, never by its age.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        lock_.reset();
        return false;
    }
    const QString socketPath = QDir(directory_).filePath(name_ + QStringLiteral(".socket"));
    // We hold the lock, so a socket file that exists was left by a crashed instance.
    QLocalServer::removeServer(socketPath);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(socketPath))
        qCWarning(lcPlatform) << "cannot listen for a second launch:" << server_->errorString();
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstanceGuard::acceptConnections);
    return true;
}

void SingleInstanceGuard::acceptConnections()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            const QByteArray request = socket->readLine();
            if (request == activateRequest) {
                socket->write(acknowledgement);
                socket->flush();
                Q_EMIT activationRequested();
            }
            socket->disconnectFromServer();
        });
    }
}

bool SingleInstanceGuard::activateRunningInstance(int timeoutMs)
{
    const QString socketPath = QDir(directory_).filePath(name_ + QStringLiteral(".socket"));
    const QDeadlineTimer deadline(timeoutMs);
    // The running instance may have taken the lock but not be listening yet: retry until the deadline.
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())))) {
            socket.write(activateRequest);
            if (socket.waitForBytesWritten(static_cast<int>(qMax<qint64>(1, deadline.remainingTime()))) &&
                socket.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime()))))
                return socket.readAll().startsWith(acknowledgement);
            return false;
        }
        QThread::msleep(50);
    }
    return false;
}

} // namespace brevalo
