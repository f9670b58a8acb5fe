#include "platform/common/single_instance_guard.h"

#include "utils/log_categories.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QThread>

namespace brevalo {
namespace {

constexpr char activateRequest[] = "activate\n";
constexpr char acknowledgement[] = "ok\n";
constexpr char commandPrefix[] = "command ";

// Connects to the running instance's socket, retrying until the deadline: it may hold the lock but not
// listen yet.
bool connectToRunningInstance(QLocalSocket& socket, const QString& socketPath, const QDeadlineTimer& deadline)
{
    while (!deadline.hasExpired()) {
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(static_cast<int>(qMax<qint64>(1, deadline.remainingTime()))))
            return true;
        socket.abort();
        QThread::msleep(50);
    }
    return false;
}

int remaining(const QDeadlineTimer& deadline)
{
    return static_cast<int>(qMax<qint64>(1, deadline.remainingTime()));
}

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
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxLineBytes)
                    socket->abort();
                return;
            }
            const QByteArray request = socket->readLine(kMaxLineBytes + 1);
            socket->disconnect(this);
            if (request == activateRequest) {
                socket->write(acknowledgement);
                socket->flush();
                Q_EMIT activationRequested();
            } else if (request.startsWith(commandPrefix) && request.endsWith('\n') && commandHandler_) {
                answer(socket, request.mid(qsizetype(sizeof(commandPrefix)) - 1).chopped(1));
                return;
            }
            socket->disconnectFromServer();
        });
    }
}

void SingleInstanceGuard::answer(QLocalSocket* socket, QByteArray command)
{
    const QPointer<QLocalSocket> guarded(socket);
    commandHandler_(std::move(command))
        .then(
            [guarded](const QByteArray& reply) {
                if (!guarded)
                    return;
                guarded->write(reply + '\n');
                guarded->flush();
                guarded->disconnectFromServer();
            },
            [guarded](const std::exception& error) {
                qCWarning(lcPlatform) << "a command failed:" << error.what();
                if (guarded)
                    guarded->abort();
            });
}

bool SingleInstanceGuard::activateRunningInstance(int timeoutMs)
{
    const QString socketPath = QDir(directory_).filePath(name_ + QStringLiteral(".socket"));
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    if (!connectToRunningInstance(socket, socketPath, deadline))
        return false;
    socket.write(activateRequest);
    if (socket.waitForBytesWritten(remaining(deadline)) && socket.waitForReadyRead(remaining(deadline)))
        return socket.readAll().startsWith(acknowledgement);
    return false;
}

std::optional<QByteArray> SingleInstanceGuard::sendCommand(const QByteArray& command, int timeoutMs)
{
    if (command.contains('\n') || command.size() > kMaxLineBytes)
        return std::nullopt;
    const QString socketPath = QDir(directory_).filePath(name_ + QStringLiteral(".socket"));
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // Nobody holds the lock: nobody runs, and there is nothing to wait for.
    QLockFile lock(QDir(directory_).filePath(name_ + QStringLiteral(".lock")));
    lock.setStaleLockTime(0);
    if (lock.tryLock(0))
        return std::nullopt;
    if (!connectToRunningInstance(socket, socketPath, deadline))
        return std::nullopt;
    socket.write(commandPrefix + command + '\n');
    if (!socket.waitForBytesWritten(remaining(deadline)))
        return std::nullopt;
    while (!socket.canReadLine()) {
        if (socket.bytesAvailable() > kMaxLineBytes || !socket.waitForReadyRead(remaining(deadline)))
            return std::nullopt;
    }
    return socket.readLine(kMaxLineBytes + 1).chopped(1);
}

} // namespace brevalo
