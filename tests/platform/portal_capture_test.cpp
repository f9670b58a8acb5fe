// The screen on Wayland, against a real PipeWire daemon whose stream shows a known pattern and the test
// screen-cast portal on a private session bus (tests/e2e/wayland_stack.py starts both and runs this).

#include "data/local/preferences_capture_grant_store.h"
#include "data/local/preferences_keys.h"
#include "data/local/rx_preferences.h"
#include "platform/capture_grant_store.h"
#include "platform/linux/pipewire_frame.h"
#include "platform/linux/portal_screen_capture_service.h"
#include "support/await.h"
#include "support/memory_grant_store.h"
#include "support/unwritable_folder.h"

#include <gmock/gmock.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace brevalo {
namespace {

// The pattern source shows 100% colour bars; each bar's colour at the middle height of the picture.
struct Bar {
    int index;
    QRgb colour;
};
constexpr std::array<Bar, 7> bars{{{0, qRgb(255, 255, 255)},
                                   {1, qRgb(255, 255, 0)},
                                   {2, qRgb(0, 255, 255)},
                                   {3, qRgb(0, 255, 0)},
                                   {4, qRgb(255, 0, 255)},
                                   {5, qRgb(255, 0, 0)},
                                   {6, qRgb(0, 0, 255)}}};

class PortalCaptureTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("BREVALO_TEST_PORTAL_CONTROL"))
            GTEST_SKIP() << "runs inside tests/e2e/wayland_stack.py";
        answer("grant");
    }

    // What the played user answers the desktop's question with, whether earlier permissions were
    // withdrawn, and whether a restored session hands out a new token ("single-use") or its own ("kept").
    static void answer(const char* what, bool revoked = false, const char* tokens = "single-use")
    {
        QFile control(qEnvironmentVariable("BREVALO_TEST_PORTAL_CONTROL"));
        ASSERT_TRUE(control.open(QIODevice::WriteOnly | QIODevice::Truncate));
        control.write(QJsonDocument(QJsonObject{{QStringLiteral("answer"), QString::fromLatin1(what)},
                                                {QStringLiteral("revoked"), revoked},
                                                {QStringLiteral("tokens"), QString::fromLatin1(tokens)}})
                          .toJson());
    }

    // The portal's calls from the given one on.
    static std::vector<QJsonObject> calls(std::size_t from = 0)
    {
        QFile log(qEnvironmentVariable("BREVALO_TEST_PORTAL_LOG"));
        std::vector<QJsonObject> all;
        if (log.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : log.readAll().split('\n')) {
                if (!line.trimmed().isEmpty())
                    all.push_back(QJsonDocument::fromJson(line).object());
            }
        }
        return {all.begin() + qsizetype(std::min(from, all.size())), all.end()};
    }

    static std::vector<QJsonObject> starts(const std::vector<QJsonObject>& some)
    {
        std::vector<QJsonObject> found;
        for (const QJsonObject& call : some) {
            if (call.value(u"call").toString() == u"Start")
                found.push_back(call);
        }
        return found;
    }

    // Runs one of PipeWire's tools against the test's daemon; its standard output.
    static QByteArray pipeWireTool(const QString& program, const QStringList& arguments = {})
    {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                           QFileInfo(qEnvironmentVariable("BREVALO_TEST_PIPEWIRE_SOCKET")).path());
        tool.setProcessEnvironment(environment);
        tool.start(program, arguments);
        tool.waitForFinished(10000);
        return tool.exitCode() == 0 ? tool.readAllStandardOutput() : QByteArray();
    }

    // The PipeWire nodes of this process's streams that still exist.
    static int ourStreams() { return int(pipeWireTool(QStringLiteral("pw-dump")).count("\"Brevalo Screen Capture\"")); }

    test::MemoryGrantStore* grants = nullptr;

    std::unique_ptr<PortalScreenCaptureService> service(PortalScreenCaptureService::Timeouts timeouts = {})
    {
        auto store = std::make_shared<test::MemoryGrantStore>();
        grants = store.get();
        return std::make_unique<PortalScreenCaptureService>(store, QDBusConnection::sessionBus(), timeouts);
    }

    static std::optional<QJsonObject> lastCall(const std::vector<QJsonObject>& some, QStringView name)
    {
        for (auto it = some.rbegin(); it != some.rend(); ++it) {
            if (it->value(u"call").toString() == name)
                return *it;
        }
        return std::nullopt;
    }
};

// Portals differ in their tokens: one hands out a new single-use token with every session, another (GNOME's)
// the same one again. Both keep the grant.
TEST_F(PortalCaptureTest, GrantedOnceThenEveryCaptureRestoresTheSessionAndGetsThePattern)
{
    for (const char* tokens : {"single-use", "kept"}) {
        SCOPED_TRACE(tokens);
        const bool kept = std::string_view(tokens) == "kept";
        answer("grant", false, tokens);
        auto capture = service();
        EXPECT_FALSE(test::await(capture->isAccessAllowed()));

        const std::size_t before = calls().size();
        test::await(capture->requestAccess(), 15000);
        ASSERT_TRUE(grants->grant.has_value()) << "the portal's restore token is kept";
        EXPECT_TRUE(test::await(capture->isAccessAllowed()));
        const auto asked = calls(before);
        const auto select = std::find_if(asked.begin(), asked.end(), [](const QJsonObject& c) {
            return c.value(u"call").toString() == u"SelectSources";
        });
        ASSERT_NE(select, asked.end());
        EXPECT_EQ(select->value(u"types").toInt(), 1) << "a monitor";
        EXPECT_EQ(select->value(u"persist_mode").toInt(), 2) << "until the user revokes it";
        EXPECT_EQ(select->value(u"cursor_mode").toInt(), 1) << "the pointer is left out of the picture";
        ASSERT_EQ(starts(asked).size(), 1u);
        EXPECT_TRUE(starts(asked).front().value(u"asked").toBool());

        for (int round = 0; round < 2; ++round) {
            const QString token = *grants->grant;
            const std::size_t mark = calls().size();
            const QImage image = test::await(capture->captureMainDisplay(), 20000);
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(image.size(), QSize(1920, 1080));
            // The user chose it in the desktop's dialog: what the portal told of it.
            ASSERT_TRUE(capture->lastDisplay().display);
            EXPECT_EQ(capture->lastDisplay().display->pixels, QRect(1920, 0, 1920, 1080));
            EXPECT_TRUE(capture->displays().isEmpty()) << "nothing for the program to choose";
            for (const Bar& bar : bars) {
                const int x = image.width() * (2 * bar.index + 1) / 14;
                EXPECT_EQ(image.pixel(x, image.height() / 4), bar.colour) << "bar " << bar.index;
            }
            // The session's close is sent without waiting for the portal.
            test::processEventsUntil([&] { return calls(mark).back().value(u"call").toString() == u"Close"; }, 5000);
            const auto made = calls(mark);
            ASSERT_EQ(starts(made).size(), 1u);
            EXPECT_TRUE(starts(made).front().value(u"restored").toBool()) << "no question after the first";
            EXPECT_FALSE(starts(made).front().value(u"asked").toBool());
            EXPECT_EQ(made.back().value(u"call").toString(), u"Close") << "the session ends with the capture";
            ASSERT_TRUE(grants->grant.has_value());
            if (kept)
                EXPECT_EQ(*grants->grant, token) << "the portal's own token stays the grant";
            else
                EXPECT_NE(*grants->grant, token) << "a restore token is used once; the next one is kept";
            EXPECT_EQ(ourStreams(), 0) << "no stream stays open between captures";
        }
    }
}

// A stored token that the portal cannot read (from another portal, or damaged) is refused at once: the
// capture ends without a question, the grant is forgotten and the screens ask for the permission again,
// rather than every capture failing on it.
TEST_F(PortalCaptureTest, ATokenThePortalCannotReadBringsThePermissionBackAfterOneTry)
{
    auto capture = service(
        {.question = std::chrono::seconds(10), .step = std::chrono::seconds(10), .frame = std::chrono::seconds(10)});
    grants->grant = QStringLiteral("brevalo-not-a-uuid");
    const std::size_t mark = calls().size();
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_TRUE(test::await(capture->captureMainDisplay(), 15000).isNull());
    EXPECT_LT(elapsed.elapsed(), 3000) << "refused at once, not after the step's time-out";
    EXPECT_FALSE(grants->grant.has_value());
    EXPECT_FALSE(test::await(capture->isAccessAllowed()));
    EXPECT_TRUE(starts(calls(mark)).empty()) << "nobody was asked";

    test::await(capture->requestAccess(), 15000);
    ASSERT_TRUE(grants->grant.has_value());
    EXPECT_FALSE(test::await(capture->captureMainDisplay(), 20000).isNull()) << "a new grant captures again";
}

// A single-use token whose successor cannot be written (a full disk) is spent: the run keeps the new one
// in memory and captures on without a question; the file gets it once it can be written again, and the
// preferences say meanwhile that they cannot be written.
TEST_F(PortalCaptureTest, AGrantThatCannotBeStoredLastsTheRunAndIsStoredLater)
{
    QTemporaryDir temporary;
    const QString folder = temporary.filePath(QStringLiteral("settings"));
    auto preferences = std::make_shared<RxPreferences>(folder + QStringLiteral("/preferences.json"));
    auto store = std::make_shared<PreferencesCaptureGrantStore>(preferences);
    PortalScreenCaptureService capture(
        store, QDBusConnection::sessionBus(),
        {.question = std::chrono::seconds(10), .step = std::chrono::seconds(5), .frame = std::chrono::seconds(10)});
    std::optional<QString> failure;
    auto watching = preferences->writeFailureStream().listen([&](std::optional<QString> f) { failure = f; });
    test::await(capture.requestAccess(), 15000);
    ASSERT_TRUE(store->load().has_value());

    test::UnwritableFolder full(folder);
    const std::size_t mark = calls().size();
    for (int round = 0; round < 2; ++round)
        EXPECT_FALSE(test::await(capture.captureMainDisplay(), 20000).isNull()) << "round " << round;
    for (const QJsonObject& start : starts(calls(mark)))
        EXPECT_TRUE(start.value(u"restored").toBool()) << "each capture restored with the token kept in memory";
    EXPECT_TRUE(failure.has_value()) << "the preferences say that they cannot be written";

    full.restore();
    EXPECT_FALSE(test::await(capture.captureMainDisplay(), 20000).isNull());
    EXPECT_EQ(RxPreferences(preferences->fileName()).getString(PreferencesKeys::screenCastRestoreToken), store->load())
        << "the file holds the latest token";
    EXPECT_FALSE(failure.has_value());
    watching.cancel();
}

TEST_F(PortalCaptureTest, ARefusalOrAnUnansweredQuestionForgetsThePermission)
{
    // Refused at "Grant Access": nothing is kept.
    auto capture = service({.question = std::chrono::seconds(10), .step = std::chrono::seconds(2), .frame = {}});
    answer("refuse");
    test::await(capture->requestAccess(), 15000);
    EXPECT_FALSE(grants->grant.has_value());
    EXPECT_FALSE(test::await(capture->isAccessAllowed()));

    // Granted, then withdrawn in the desktop's settings: the capture meets the question again.
    answer("grant");
    test::await(capture->requestAccess(), 15000);
    ASSERT_TRUE(grants->grant.has_value());
    for (const char* user : {"refuse", "ignore"}) {
        SCOPED_TRACE(user);
        if (!grants->grant)
            grants->grant = QStringLiteral("withdrawn");
        answer(user, true);
        QElapsedTimer elapsed;
        elapsed.start();
        EXPECT_TRUE(test::await(capture->captureMainDisplay(), 15000).isNull());
        EXPECT_FALSE(grants->grant.has_value()) << "the screens ask for the permission instead";
        EXPECT_LT(elapsed.elapsed(), 8000) << "an unanswered question ends with the step's time-out";
    }
}

// Prepared ahead, a capture finds its session and stream open and only takes the newest frame; a
// preparation that no capture takes is closed after its time, and the desktop's indicator with it. Without
// a grant nothing is prepared: a session would put the desktop's question on screen.
TEST_F(PortalCaptureTest, APreparedCaptureOpensItsStreamAheadAndOneThatNoCaptureTakesIsClosed)
{
    PortalScreenCaptureService::Timeouts timeouts;
    timeouts.prepared = std::chrono::milliseconds(1500);
    auto capture = service(timeouts);
    std::size_t mark = calls().size();
    capture->prepareCapture();
    test::processEventsUntil([] { return false; }, 300);
    EXPECT_FALSE(lastCall(calls(mark), u"CreateSession").has_value()) << "no session without a grant";
    test::await(capture->requestAccess(), 15000);
    ASSERT_TRUE(grants->grant.has_value());

    mark = calls().size();
    capture->prepareCapture();
    capture->prepareCapture();
    // Asked of PipeWire once the portal is done with its own questions to it (they fail beside others').
    test::processEventsUntil([&] { return lastCall(calls(mark), u"OpenPipeWireRemote").has_value(); }, 10000);
    QElapsedTimer looked;
    looked.start();
    const auto streamOpen = [&] {
        if (looked.elapsed() < 200)
            return false;
        looked.restart();
        return ourStreams() > 0;
    };
    EXPECT_TRUE(test::processEventsUntil(streamOpen, 10000)) << "the stream opens ahead";
    const QImage image = test::await(capture->captureMainDisplay(), 20000);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(image.width() / 14, image.height() / 4), bars.front().colour);
    test::processEventsUntil([&] { return lastCall(calls(mark), u"Close").has_value(); }, 5000);
    EXPECT_EQ(starts(calls(mark)).size(), 1u) << "one session for both preparations and the capture";
    EXPECT_EQ(ourStreams(), 0);

    mark = calls().size();
    capture->prepareCapture();
    EXPECT_TRUE(test::processEventsUntil([&] { return lastCall(calls(mark), u"Close").has_value(); }, 10000))
        << "closed when no capture came";
    EXPECT_EQ(ourStreams(), 0);
}

// A connection of its own to the test's PipeWire daemon, as the portal hands one out.
int connectToPipeWire()
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = qgetenv("BREVALO_TEST_PIPEWIRE_SOCKET");
    std::memcpy(address.sun_path, path.constData(), std::min<std::size_t>(path.size(), sizeof(address.sun_path) - 1));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Last: after these two grabs the test's pattern source hands later streams no buffers ("invalid memory type"
// in the PipeWire daemon, seen with GStreamer's provider after several sessions), which no portal's node does.
// A frame is taken only from the node asked for. Without being told otherwise the session manager links a
// stream whose node does not exist to another source (a frame of the pattern arrived for node 999999); a
// source that sends nothing runs into the time-out.
TEST_F(PortalCaptureTest, FramesComeOnlyFromTheNodeAskedFor)
{
    const std::uint32_t silent = qEnvironmentVariable("BREVALO_TEST_SILENT_NODE").toUInt();
    ASSERT_NE(silent, 0u);
    struct Case {
        const char* what;
        std::uint32_t node;
        const char* failure;
        qint64 atLeast;
    };
    const std::array<Case, 2> cases{{
        {"a node that does not exist", 999999, "", 0},
        {"a source without frames", silent, "no frame came within 1500 ms (format agreed", 1400},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int fd = connectToPipeWire();
        ASSERT_GE(fd, 0);
        QElapsedTimer elapsed;
        elapsed.start();
        const PipeWireGrab grab = grabPipeWireFrame(fd, c.node, std::chrono::milliseconds(1500));
        close(fd);
        EXPECT_TRUE(grab.image.isNull()) << "a frame of another source was taken";
        EXPECT_THAT(grab.failure.toStdString(), testing::HasSubstr(c.failure));
        EXPECT_GE(elapsed.elapsed(), c.atLeast);
        EXPECT_LT(elapsed.elapsed(), 4000);
        EXPECT_EQ(ourStreams(), 0);
    }
}

} // namespace
} // namespace brevalo
