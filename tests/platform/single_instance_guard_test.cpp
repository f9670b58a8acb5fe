#include "platform/common/single_instance_guard.h"

#include "platform/local_process.h"
#include "support/await.h"
#include "utils/streams/virtual_scheduler.h"

#include <gmock/gmock.h>

#include <QCoroTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#if !defined(Q_OS_WIN)
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstring>

namespace brevalo {
namespace {

using Outcome = SingleInstanceGuard::Reply::Outcome;
using testing::HasSubstr;

#if !defined(Q_OS_WIN)
constexpr uid_t nobody = 65534;
#endif

TEST(SingleInstanceGuardTest, SecondInstanceActivatesTheFirstInsteadOfRunning)
{
    QTemporaryDir directory;
    SingleInstanceGuard first(directory.path(), QStringLiteral("guard"));
    ASSERT_TRUE(first.tryToRun());
    int activations = 0;
    QObject::connect(&first, &SingleInstanceGuard::activationRequested, [&] { ++activations; });

    SingleInstanceGuard second(directory.path(), QStringLiteral("guard"));
    EXPECT_FALSE(second.tryToRun());
    EXPECT_TRUE(second.lockProblem().isEmpty()) << "held, not broken";

    // The second launch blocks on its socket, so it runs beside the first one's event loop.
    auto answer = QtConcurrent::run([&] { return second.activateRunningInstance(5000); });
    ASSERT_TRUE(test::processEventsUntil([&] { return answer.isFinished(); }));
    EXPECT_TRUE(answer.result());
    EXPECT_EQ(activations, 1);
}

TEST(SingleInstanceGuardTest, TheLockIsFreedWithTheRunningInstance)
{
    QTemporaryDir directory;
    {
        SingleInstanceGuard first(directory.path(), QStringLiteral("guard"));
        ASSERT_TRUE(first.tryToRun());
    }
    SingleInstanceGuard next(directory.path(), QStringLiteral("guard"));
    EXPECT_TRUE(next.tryToRun());
}

// A command line that looks whether the program runs holds the lock for a moment; a launch that meets it
// (the program started at login while a script asks for its status) runs once it is free, and a launch that
// meets a running instance that does not answer still refuses.
TEST(SingleInstanceGuardTest, ALaunchRunsWhenTheLockWasHeldOnlyForAMoment)
{
    QTemporaryDir directory;
    QLockFile probe(QDir(directory.path()).filePath(QStringLiteral("guard.lock")));
    ASSERT_TRUE(probe.tryLock(0));
    auto letGo = QtConcurrent::run([&] {
        QThread::msleep(300);
        probe.unlock();
    });
    SingleInstanceGuard launched(directory.path(), QStringLiteral("guard"));
    EXPECT_EQ(launched.launch(2000), SingleInstanceGuard::Launch::Run);
    letGo.waitForFinished();

    SingleInstanceGuard deafFirst(directory.path(), QStringLiteral("deaf"));
    ASSERT_TRUE(deafFirst.tryToRun());
    QFile::remove(QDir(directory.path()).filePath(QStringLiteral("deaf.socket")));
    SingleInstanceGuard second(directory.path(), QStringLiteral("deaf"));
    EXPECT_EQ(second.launch(300), SingleInstanceGuard::Launch::Refused);
    EXPECT_TRUE(second.lockProblem().isEmpty());
}

TEST(SingleInstanceGuardTest, ActivationWithoutARunningInstanceGivesUp)
{
    QTemporaryDir directory;
    SingleInstanceGuard lonely(directory.path(), QStringLiteral("guard"));
    EXPECT_FALSE(lonely.activateRunningInstance(200));
}

// What a verb meets: nobody runs (the stored state is its to change), an instance answers, or an instance
// runs and does not answer in time, which is never taken for "not running".
TEST(SingleInstanceGuardTest, ACommandTellsNotRunningFromAnsweredFromNoAnswer)
{
    QTemporaryDir directory;
    SingleInstanceGuard lonely(directory.path(), QStringLiteral("guard"));
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(lonely.sendCommand(R"({"verb":"status"})", 5000).outcome, Outcome::NotRunning);
    EXPECT_LT(timer.elapsed(), 1000) << "and nobody is waited for";
    EXPECT_FALSE(lonely.isRunning());

    SingleInstanceGuard first(directory.path(), QStringLiteral("guard"));
    ASSERT_TRUE(first.tryToRun());
    bool busy = false;
    int run = 0;
    int finished = 0;
    first.setCommandHandler([&busy, &run, &finished](QByteArray command) -> QCoro::Task<QByteArray> {
        ++run;
        if (busy)
            co_await QCoro::sleepFor(std::chrono::seconds(3));
        ++finished;
        co_return "echo " + command;
    });
    SingleInstanceGuard second(directory.path(), QStringLiteral("guard"));
    EXPECT_TRUE(second.isRunning());
    const auto ask = [&](const QByteArray& command, int timeoutMs) {
        auto answer = QtConcurrent::run([&] { return second.sendCommand(command, timeoutMs); });
        EXPECT_TRUE(test::processEventsUntil([&] { return answer.isFinished(); }, 10000));
        return answer.result();
    };
    const SingleInstanceGuard::Reply answered = ask(R"({"verb":"status"})", 5000);
    EXPECT_EQ(answered.outcome, Outcome::Answered);
    EXPECT_EQ(answered.answer, QByteArray(R"(echo {"verb":"status"})"));

    // Stopped (its event loop does not turn) until after the sender gave up: the command is not run when
    // it arrives at last, as the sender said that nothing was changed.
    auto stale = QtConcurrent::run([&] { return second.sendCommand(R"({"verb":"pause"})", 500); });
    QThread::msleep(1500);
    ASSERT_TRUE(test::processEventsUntil([&] { return stale.isFinished(); }));
    test::processEventsUntil([] { return false; }, 300);
    EXPECT_EQ(stale.result().outcome, Outcome::NoAnswer);
    EXPECT_EQ(run, 1) << "only the status was run";

    busy = true;
    const SingleInstanceGuard::Reply late = ask(R"({"verb":"pause"})", 1000);
    EXPECT_EQ(late.outcome, Outcome::NoAnswer) << "a busy instance is not a missing one";
    EXPECT_THAT(late.problem.toStdString(), HasSubstr("no answer within 1 s"));
    // The busy command ends in its own time; its coroutine must not outlive the test.
    EXPECT_TRUE(test::processEventsUntil([&] { return finished == run; }, 10000));

    // A command is one line, and a bounded one.
    EXPECT_EQ(second.sendCommand("two\nlines", 1000).outcome, Outcome::NoAnswer);
    EXPECT_EQ(second.sendCommand(QByteArray(SingleInstanceGuard::kMaxLineBytes + 1, 'x'), 1000).outcome,
              Outcome::NoAnswer);
}

// The channel survives its users: connections that send nothing are capped (the oldest goes first) and closed
// after a few seconds, and a socket file that goes is made again; a command gets through all the while.
TEST(SingleInstanceGuardTest, TheChannelSurvivesItsUsers)
{
    QTemporaryDir directory;
    rx::VirtualScheduler clock;
    SingleInstanceGuard first(directory.path(), QStringLiteral("guard"), nullptr, &clock);
    ASSERT_TRUE(first.tryToRun());
    first.setCommandHandler([](QByteArray command) -> QCoro::Task<QByteArray> { co_return "echo " + command; });
    SingleInstanceGuard second(directory.path(), QStringLiteral("guard"));
    const auto ask = [&] {
        auto answer = QtConcurrent::run([&] { return second.sendCommand(R"({"verb":"status"})", 5000); });
        EXPECT_TRUE(test::processEventsUntil([&] { return answer.isFinished(); }, 10000));
        return answer.result().outcome;
    };
    const QString socketPath = QDir(directory.path()).filePath(QStringLiteral("guard.socket"));

    const int cap = SingleInstanceGuard::maxConnections();
    std::vector<std::unique_ptr<QLocalSocket>> silent;
    for (int i = 0; i < cap + 5; ++i) {
        silent.push_back(std::make_unique<QLocalSocket>());
        silent.back()->connectToServer(socketPath);
        ASSERT_TRUE(silent.back()->waitForConnected(2000));
        test::processEventsUntil([&] { return first.openConnections() >= std::min(i + 1, cap); }, 2000);
    }
    test::processEventsUntil([] { return false; }, 200);
    EXPECT_EQ(first.openConnections(), cap);
    EXPECT_EQ(silent.front()->state(), QLocalSocket::UnconnectedState) << "the oldest went first";
    EXPECT_EQ(silent.back()->state(), QLocalSocket::ConnectedState);
    EXPECT_EQ(ask(), Outcome::Answered) << "past the idle ones";

    clock.advanceBy(SingleInstanceGuard::kIdleMs);
    EXPECT_TRUE(test::processEventsUntil([&] { return first.openConnections() == 0; }, 5000))
        << "closed after a few seconds";
    test::processEventsUntil([&] { return silent.back()->state() == QLocalSocket::UnconnectedState; }, 2000);
    EXPECT_EQ(silent.back()->state(), QLocalSocket::UnconnectedState);

#if !defined(Q_OS_WIN)
    // A named pipe has no file to lose.
    ASSERT_TRUE(QFile::remove(socketPath));
    EXPECT_TRUE(test::processEventsUntil([&] { return QFile::exists(socketPath); }, 5000)) << "made again";
    EXPECT_EQ(ask(), Outcome::Answered);
#endif
}

// The socket's path, the other user's listener and the folder's modes are POSIX matters; on Windows the
// channel is a named pipe that only its user can open (QLocalServer::UserAccessOption).
#if !defined(Q_OS_WIN)
// An instance that cannot listen (a socket path longer than the system takes) says so, and a verb that
// cannot reach it hears why instead of "not running".
TEST(SingleInstanceGuardTest, AnInstanceThatCannotListenSaysWhy)
{
    QTemporaryDir base;
    const QString deep = base.path() + u'/' + QString(120, u'd');
    ASSERT_TRUE(QDir().mkpath(deep));
    SingleInstanceGuard first(deep, QStringLiteral("guard"));
    ASSERT_TRUE(first.tryToRun());
    EXPECT_FALSE(first.listenProblem().isEmpty());

    SingleInstanceGuard verb(deep, QStringLiteral("guard"));
    const SingleInstanceGuard::Reply reply = verb.sendCommand(R"({"verb":"pause"})", 1000);
    EXPECT_EQ(reply.outcome, Outcome::NoAnswer);
    EXPECT_THAT(reply.problem.toStdString(), HasSubstr("cannot take commands: " + first.listenProblem().toStdString()));
}

// Another user who listens on the socket path gets nothing: the client checks who listens before it
// writes. Played as root, with a listener that drops to the user "nobody".
TEST(SingleInstanceGuardTest, AListenerOfAnotherUserGetsNoCommand)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to listen as another user";
    QTemporaryDir directory;
    QLockFile held(QDir(directory.path()).filePath(QStringLiteral("guard.lock")));
    ASSERT_TRUE(held.tryLock(0));
    const QByteArray path = QFile::encodeName(QDir(directory.path()).filePath(QStringLiteral("guard.socket")));
    int received[2];
    ASSERT_EQ(pipe(received), 0);
    const pid_t listener = fork();
    if (listener == 0) {
        const int server = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
        if (bind(server, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || setuid(nobody) != 0 ||
            listen(server, 1) != 0)
            _exit(1);
        const int client = accept(server, nullptr, nullptr);
        char bytes[256];
        const ssize_t count = read(client, bytes, sizeof(bytes));
        if (write(received[1], bytes, std::size_t(std::max<ssize_t>(count, 0))) < 0)
            _exit(2);
        _exit(0);
    }
    close(received[1]);
    for (int tries = 0; tries < 100 && !QFile::exists(QFile::decodeName(path)); ++tries)
        usleep(20000);

    SingleInstanceGuard verb(directory.path(), QStringLiteral("guard"));
    const SingleInstanceGuard::Reply reply = verb.sendCommand(R"({"verb":"sign-in","token":{}})", 2000);
    EXPECT_EQ(reply.outcome, Outcome::NoAnswer);
    EXPECT_THAT(reply.problem.toStdString(), HasSubstr("another user"));
    EXPECT_FALSE(verb.activateRunningInstance(1000));
    kill(listener, SIGKILL);
    waitpid(listener, nullptr, 0);
    char bytes[256];
    EXPECT_EQ(read(received[0], bytes, sizeof(bytes)), 0) << "the other user's listener read nothing";
    close(received[0]);
}

TEST(SingleInstanceGuardTest, OnlyAFolderOfThisUsersOwnIsPrivate)
{
    QTemporaryDir base;
    const auto folder = [&base](const char* name, mode_t mode) {
        const QString path = QDir(base.path()).filePath(QString::fromLatin1(name));
        QDir().mkpath(path);
        chmod(QFile::encodeName(path).constData(), mode);
        return path;
    };
    EXPECT_EQ(privateFolderProblem(folder("private", 0700)), std::nullopt);
    EXPECT_THAT(privateFolderProblem(folder("shared", 0755)).value_or(QString()).toStdString(),
                HasSubstr("other users (mode 0755)"));
    EXPECT_THAT(privateFolderProblem(folder("sticky", 01777)).value_or(QString()).toStdString(),
                HasSubstr("other users"));
    const QString link = QDir(base.path()).filePath(QStringLiteral("link"));
    QFile::link(folder("target", 0700), link);
    EXPECT_THAT(privateFolderProblem(link).value_or(QString()).toStdString(), HasSubstr("symbolic link"));
    EXPECT_THAT(privateFolderProblem(base.filePath(QStringLiteral("missing"))).value_or(QString()).toStdString(),
                HasSubstr("does not exist"));
    if (geteuid() == 0) {
        const QString theirs = folder("theirs", 0700);
        ASSERT_EQ(chown(QFile::encodeName(theirs).constData(), nobody, nobody), 0);
        EXPECT_THAT(privateFolderProblem(theirs).value_or(QString()).toStdString(), HasSubstr("belongs to user 65534"));
    }
}

#endif

} // namespace
} // namespace brevalo
