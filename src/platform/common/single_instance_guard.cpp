#include "platform/common/single_instance_guard.h"

#include "platform/local_process.h"
#include "utils/log_categories.h"
#include "utils/streams/qt_scheduler.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QSaveFile>
#include <QThread>

namespace brevalo {
namespace {

constexpr char activateRequest[] = "activate\n";
constexpr char acknowledgement[] = "ok\n";
constexpr char commandPrefix[] = "command ";

// Closes a connection at once and lets it go: an aborted socket need not tell that it disconnected.
void drop(QLocalSocket* socket)
{
    if (!socket)
        return;
    socket->abort();
    socket->deleteLater();
}

int remaining(const QDeadlineTimer& deadline)
{
    return static_cast<int>(qMax<qint64>(1, deadline.remainingTime()));
}

} // namespace

SingleInstanceGuard::SingleInstanceGuard(QString directory, QString name, QObject* parent, rx::Scheduler* scheduler)
    : QObject(parent), directory_(std::move(directory)), name_(std::move(name)),
      ownScheduler_(scheduler ? nullptr : std::make_unique<rx::QtScheduler>()),
      scheduler_(scheduler ? scheduler : ownScheduler_.get())
{}

SingleInstanceGuard::~SingleInstanceGuard()
{
    relisten_.cancel();
    for (Connection& connection : connections_)
        connection.idle.cancel();
    if (lock_)
        QFile::remove(problemPath());
}

int SingleInstanceGuard::openConnections() const
{
    return int(connections_.size());
}

int SingleInstanceGuard::maxConnections()
{
    // An eighth of the descriptors, so that the program's own work (its files, the network, the display)
    // always has its share; never more than a handful of administrators' scripts need.
    return std::clamp(descriptorLimit() / 8, 4, 64);
}

QString SingleInstanceGuard::socketPath() const
{
    return QDir(directory_).filePath(name_ + QStringLiteral(".socket"));
}

// Where a running instance that cannot listen says why, for the launches that cannot reach it.
QString SingleInstanceGuard::problemPath() const
{
    return QDir(directory_).filePath(name_ + QStringLiteral(".unreachable"));
}

bool SingleInstanceGuard::tryToRun()
{
    lock_ = std::make_unique<QLockFile>(QDir(directory_).filePath(name_ + QStringLiteral(".lock")));
    // A lock left by a crashed instance is recognised by its dead process, never by its age.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        if (lock_->error() != QLockFile::LockFailedError)
            lockProblem_ =
                QStringLiteral("its lock file in %1 cannot be used").arg(QDir::toNativeSeparators(directory_));
        lock_.reset();
        return false;
    }
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstanceGuard::acceptConnections);
    listen();
#if !defined(Q_OS_WIN)
    // The socket file going (deleted, or removed by the toolkit when it stopped listening after a failed
    // accept) is told by the folder: no polling. A named pipe has no file to go.
    watcher_ = std::make_unique<QFileSystemWatcher>(QStringList{directory_});
    connect(watcher_.get(), &QFileSystemWatcher::directoryChanged, this, [this] { keepListening(); });
#endif
    return true;
}

bool SingleInstanceGuard::listen()
{
    // We hold the lock, so a socket file that exists was left by a crashed instance, or by our own server
    // that stopped.
    server_->close();
    QLocalServer::removeServer(socketPath());
    if (server_->listen(socketPath())) {
        relistenDelayMs_ = kRelistenMs;
        if (!listenProblem_.isEmpty())
            qCInfo(lcPlatform) << "listening for later launches again";
        listenProblem_.clear();
        QFile::remove(problemPath());
        return true;
    }
    listenProblem_ = server_->errorString();
    qCWarning(lcPlatform) << "cannot listen for a later launch:" << listenProblem_;
    QSaveFile problem(problemPath());
    if (problem.open(QIODevice::WriteOnly)) {
        problem.write(listenProblem_.toUtf8());
        problem.commit();
    }
    return false;
}

void SingleInstanceGuard::keepListening()
{
#if defined(Q_OS_WIN)
    const bool socketThere = true;
#else
    const bool socketThere = QFile::exists(socketPath());
#endif
    if (!server_ || relisten_.isActive() || (server_->isListening() && socketThere))
        return;
    qCWarning(lcPlatform) << "the command socket went; making it again";
    if (listen())
        return;
    // Most likely out of descriptors for now: tried again a little later, and later still.
    const qint64 delay = relistenDelayMs_;
    relistenDelayMs_ = std::min(kMaxRelistenMs, relistenDelayMs_ * 2);
    relisten_ = scheduler_->schedule(delay, [this] {
        relisten_.cancel();
        keepListening();
    });
}

void SingleInstanceGuard::forget(QLocalSocket* socket)
{
    std::erase_if(connections_, [socket](Connection& connection) {
        if (connection.socket && connection.socket != socket)
            return false;
        connection.idle.cancel();
        return true;
    });
}

void SingleInstanceGuard::acceptConnections()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, this, [this, socket] { forget(socket); });
        if (!peerIsThisUser(socket->socketDescriptor())) {
            qCWarning(lcPlatform) << "a connection from another user was refused";
            socket->abort();
            continue;
        }
        // At the cap, the oldest connection that has not sent its line makes room; where every one is
        // answering, the new one waits its turn by being closed.
        if (int(connections_.size()) >= maxConnections()) {
            const auto oldestIdle = std::find_if(connections_.begin(), connections_.end(),
                                                 [](const Connection& connection) { return !connection.answering; });
            if (oldestIdle == connections_.end()) {
                socket->abort();
                continue;
            }
            qCDebug(lcPlatform) << "too many connections: the oldest idle one is closed";
            QLocalSocket* oldest = oldestIdle->socket;
            forget(oldest);
            drop(oldest);
        }
        Connection connection;
        connection.socket = socket;
        connection.idle = scheduler_->schedule(kIdleMs, [this, socket = QPointer<QLocalSocket>(socket)] {
            forget(socket);
            drop(socket);
        });
        connections_.push_back(std::move(connection));
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxLineBytes)
                    socket->abort();
                return;
            }
            const QByteArray request = socket->readLine(kMaxLineBytes + 1);
            socket->disconnect(this);
            for (Connection& connection : connections_) {
                if (connection.socket == socket) {
                    connection.answering = true;
                    connection.idle.cancel();
                }
            }
            connect(socket, &QObject::destroyed, this, [this, socket] { forget(socket); });
            if (request == activateRequest) {
                socket->write(acknowledgement);
                socket->flush();
                Q_EMIT activationRequested();
            } else if (request.startsWith(commandPrefix) && request.endsWith('\n') && commandHandler_) {
                // "command <deadline> <json>": a command that comes after its sender gave up waiting (this
                // instance was stopped or busy) is not run; the sender said that nothing was changed.
                const QByteArray rest = request.mid(qsizetype(sizeof(commandPrefix)) - 1).chopped(1);
                const qsizetype space = rest.indexOf(' ');
                bool ok = false;
                const qint64 deadline = rest.left(space).toLongLong(&ok);
                if (space > 0 && ok && QDateTime::currentMSecsSinceEpoch() <= deadline) {
                    answer(socket, rest.mid(space + 1));
                    return;
                }
                qCWarning(lcPlatform) << "a command came after its sender gave up; it was not run";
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

SingleInstanceGuard::Launch SingleInstanceGuard::launch(int activationTimeoutMs)
{
    if (tryToRun())
        return Launch::Run;
    if (!lockProblem_.isEmpty())
        return Launch::Refused;
    if (activateRunningInstance(activationTimeoutMs))
        return Launch::HandedOver;
    // Nobody answered in all that time: the holder may have let go by now.
    return tryToRun() ? Launch::Run : Launch::Refused;
}

bool SingleInstanceGuard::isRunning() const
{
    QLockFile lock(QDir(directory_).filePath(name_ + QStringLiteral(".lock")));
    lock.setStaleLockTime(0);
    if (lock.tryLock(0))
        return false;
    // Held by an instance (or unusable, which no instance could have started with either).
    return lock.error() == QLockFile::LockFailedError;
}

std::optional<QString> SingleInstanceGuard::connectToRunningInstance(QLocalSocket& socket, int timeoutMs) const
{
    // The instance may hold the lock but not listen yet: retried until the deadline.
    const QDeadlineTimer deadline(timeoutMs);
    while (true) {
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(remaining(deadline)))
            break;
        socket.abort();
        if (deadline.hasExpired()) {
            QFile problem(problemPath());
            if (problem.open(QIODevice::ReadOnly))
                return QStringLiteral("it cannot take commands: ") + QString::fromUtf8(problem.read(4096));
            return QStringLiteral("its socket %1 does not answer").arg(QDir::toNativeSeparators(socketPath()));
        }
        QThread::msleep(50);
    }
    if (!peerIsThisUser(socket.socketDescriptor())) {
        socket.abort();
        return QStringLiteral("its socket is held by another user");
    }
    return std::nullopt;
}

bool SingleInstanceGuard::activateRunningInstance(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    if (connectToRunningInstance(socket, timeoutMs))
        return false;
    socket.write(activateRequest);
    if (socket.waitForBytesWritten(remaining(deadline)) && socket.waitForReadyRead(remaining(deadline)))
        return socket.readAll().startsWith(acknowledgement);
    return false;
}

SingleInstanceGuard::Reply SingleInstanceGuard::sendCommand(const QByteArray& command, int timeoutMs)
{
    if (!isRunning())
        return {Reply::Outcome::NotRunning, {}, {}};
    const auto noAnswer = [](QString why) { return Reply{Reply::Outcome::NoAnswer, {}, std::move(why)}; };
    if (command.contains('\n') || command.size() > kMaxLineBytes)
        return noAnswer(QStringLiteral("the command is too long"));
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // A few seconds to connect: an instance that runs accepts at once, however busy it is.
    if (const auto problem = connectToRunningInstance(socket, qMin(timeoutMs, 5000)))
        return noAnswer(*problem);
    socket.write(commandPrefix + QByteArray::number(QDateTime::currentMSecsSinceEpoch() + deadline.remainingTime()) +
                 ' ' + command + '\n');
    if (!socket.waitForBytesWritten(remaining(deadline)))
        return noAnswer(QStringLiteral("the command could not be handed over"));
    while (!socket.canReadLine()) {
        if (socket.bytesAvailable() > kMaxLineBytes)
            return noAnswer(QStringLiteral("its answer is too long"));
        if (!socket.waitForReadyRead(remaining(deadline)))
            return noAnswer(deadline.hasExpired() ? QStringLiteral("no answer within %1 s").arg(timeoutMs / 1000)
                                                  : QStringLiteral("it closed the connection without an answer"));
    }
    return {Reply::Outcome::Answered, socket.readLine(kMaxLineBytes + 1).chopped(1), {}};
}

} // namespace brevalo
