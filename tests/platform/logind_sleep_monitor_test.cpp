#include "platform/linux/logind_sleep_monitor.h"
#include "support/await.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include <gtest/gtest.h>

namespace brevalo {
namespace {

// logind on a bus of our own: the session bus that the tests run in stands for the system bus, and a
// second connection owns logind's name and sends its signal.
class LogindSleepMonitorTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "needs a session bus (the tests run in one)";
    }

    void TearDown() override
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-logind"));
        QDBusConnection::disconnectFromBus(QStringLiteral("stranger"));
    }

    static QDBusConnection connection(const QString& name)
    {
        return QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
    }

    static void prepareForSleep(QDBusConnection& from, bool start)
    {
        QDBusMessage signal =
            QDBusMessage::createSignal(QLatin1String(LogindSleepMonitor::path),
                                       QLatin1String(LogindSleepMonitor::interface), QStringLiteral("PrepareForSleep"));
        signal << start;
        from.send(signal);
    }
};

TEST_F(LogindSleepMonitorTest, AWakeUpFromLogindIsToldAndNothingElse)
{
    QDBusConnection logind = connection(QStringLiteral("fake-logind"));
    ASSERT_TRUE(logind.registerService(QLatin1String(LogindSleepMonitor::service)));

    LogindSleepMonitor monitor(QDBusConnection::sessionBus());
    ASSERT_TRUE(monitor.listening());
    int wakeUps = 0;
    monitor.setResumeHandler([&] { ++wakeUps; });

    // Going to sleep is not a wake-up; a sender that does not own logind's name is not logind.
    prepareForSleep(logind, true);
    QDBusConnection stranger = connection(QStringLiteral("stranger"));
    prepareForSleep(stranger, false);
    test::processEventsUntil([] { return false; }, 300);
    EXPECT_EQ(wakeUps, 0);

    prepareForSleep(logind, false);
    EXPECT_TRUE(test::processEventsUntil([&] { return wakeUps == 1; }));
    logind.unregisterService(QLatin1String(LogindSleepMonitor::service));
}

TEST_F(LogindSleepMonitorTest, NoBusNoCrash)
{
    LogindSleepMonitor monitor(
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("nowhere")));
    EXPECT_FALSE(monitor.listening());
    QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
}

} // namespace
} // namespace brevalo
