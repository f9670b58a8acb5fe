#include "platform/common/single_instance_guard.h"

#include "platform/local_process.h"
#include "utils/log_categories.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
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

int remaining(const QDeadlineTimer& deadline)
{
    return static_cast<int>(qMax<qint64>(1, deadline.remainingTime()));
}

} // namespace

SingleInstanceGuard::SingleInstanceGuard(QString directory, QString name, QObject* parent)
    : QObject(parent), directory_(std::move(directory)), name_(std::move(name))
{}

SingleInstanceGuard::~SingleInstanceGuard()
{
    if (lock_)
        QFile::remove(problemPath());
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
    // We hold the lock, so a socket file that exists was left by a crashed instance.
    QLocalServer::removeServer(socketPath());
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (server_->listen(socketPath())) {
        QFile::remove(problemPath());
    } else {
        listenProblem_ = server_->errorString();
        qCWarning(lcPlatform) << "cannot listen for a second launch:" << listenProblem_;
        QSaveFile problem(problemPath());
        if (problem.open(QIODevice::WriteOnly)) {
            problem.write(listenProblem_.toUtf8());
            problem.commit();
        }
    }
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstanceGuard::acceptConnections);
    return true;
}

void SingleInstanceGuard::acceptConnections()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(socket->socketDescriptor())) {
            qCWarning(lcPlatform) << "a connection from another user was refused";
            socket->abort();
            continue;
        }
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
