#include "app/app_startup.h"

#include "app/launch_at_startup_util.h"
#include "data/local/preferences_data_source.h"
#include "data/local/preferences_keys.h"
#include "support/await.h"
#include "support/fake_desktop_services.h"
#include "support/in_memory_secret_store.h"
#include "support/local_stores.h"
#include "support/stored_token.h"
#include "support/temporary_preferences.h"

#include <gmock/gmock.h>

namespace brevalo {
namespace {

using testing::ElementsAre;
using namespace brevalo::test;

struct Fixture {
    explicit Fixture(bool launchSupported)
        : launch(std::make_shared<FakeLaunchAtStartupService>(launchSupported)),
          startup(store, stores.settings,
                  std::make_shared<LaunchAtStartupUtil>(launch, QStringLiteral("/opt/brevalo/app")), wakeLock, window)
    {}

    TemporaryPreferences preferences;
    std::shared_ptr<RxPreferences> file = preferences.open();
    LocalStores stores{file};
    std::shared_ptr<PreferencesDataSource> store = stores.local;
    std::shared_ptr<FakeLaunchAtStartupService> launch;
    std::shared_ptr<CountingWakeLock> wakeLock = std::make_shared<CountingWakeLock>();
    std::shared_ptr<RecordingWindowService> window = std::make_shared<RecordingWindowService>();
    AppStartup startup;
};

TEST(AppStartupTest, FirstStartFlag)
{
    struct Case {
        const char* name;
        bool launchSupported;
        std::optional<bool> storedFlag;
        bool expectEnabled;
        std::optional<bool> expectFlag;
    };
    const Case cases[] = {
        {"first start where launch at login exists", true, std::nullopt, true, false},
        {"first start where it does not", false, std::nullopt, false, false},
        {"stored true still counts as first start", true, true, true, false},
        {"stored false skips the step", true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(c.launchSupported);
        if (c.storedFlag)
            f.file->setBool(PreferencesKeys::firstTime, *c.storedFlag);
        await(f.startup.initFirstTime());
        EXPECT_EQ(f.launch->enabled, c.expectEnabled);
        EXPECT_EQ(await(f.store->isFirstTime()), c.expectFlag);
    }
}

// Launch at login is a convenience: the program starts however its registration fails, and the first
// start is over (the drawer's switch shows it off). It used to fail every start with exit code 1.
TEST(AppStartupTest, AFailureToTurnLaunchAtLoginOnNeverStopsTheStart)
{
    Fixture f(true);
    f.launch->failEnable = true;
    await(f.startup.run());
    EXPECT_EQ(await(f.store->isFirstTime()), false);
    await(f.window->pendingContinuation());
    EXPECT_TRUE(f.window->calls.contains(QStringLiteral("show")));
}

TEST(AppStartupTest, RunSetsUpLaunchAtLoginWakeLockAndWindowInOrder)
{
    Fixture f(true);
    f.file->setBool(PreferencesKeys::firstTime, false);
    await(f.startup.run());

    EXPECT_THAT(f.launch->calls, ElementsAre(QStringLiteral("setup brevalo_capture /opt/brevalo/app")));
    EXPECT_EQ(f.wakeLock->enabled, 1);
    // The window is set up only once it is ready; run() does not wait for that.
    EXPECT_THAT(f.window->calls,
                ElementsAre(QStringLiteral("ensureInitialized"), QStringLiteral("waitUntilReadyToShow")));

    f.window->calls.clear();
    await(f.window->pendingContinuation());
    EXPECT_THAT(f.window->calls,
                ElementsAre(QStringLiteral("setPreventClose 1"), QStringLiteral("setTitle Brevalo Screen Capture"),
                            QStringLiteral("setSize 800x600"), QStringLiteral("center"), QStringLiteral("show"),
                            QStringLiteral("focus"), QStringLiteral("setSkipTaskbar 0")));
}

TEST(AppStartupTest, StartedInTheBackgroundTheWindowStaysHiddenOnlyWhenThereIsSomethingToCapture)
{
    struct Case {
        const char* name;
        bool background;
        bool signedIn;
        bool selected;
        bool shown;
    };
    const Case cases[] = {
        {"at log-in, signed in and chosen: the tray only", true, true, true, false},
        {"at log-in, not signed in", true, false, true, true},
        {"at log-in, nothing chosen", true, true, false, true},
        {"started by hand", false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(true);
        f.file->setBool(PreferencesKeys::firstTime, false);
        if (c.signedIn)
            await(f.store->saveToken(storedToken()));
        if (c.selected)
            f.stores.settings->selection.set(AssetCapture::create([](AssetCapture::Builder& b) {
                b.asset = Asset::create([](Asset::Builder& a) { a.id = QStringLiteral("a1"); });
                b.pause = false;
            }));
        f.startup.setStartedInBackground(c.background);
        await(f.startup.run());
        await(f.window->pendingContinuation());
        EXPECT_EQ(f.window->calls.contains(QStringLiteral("show")), c.shown);
        EXPECT_TRUE(f.window->calls.contains(QStringLiteral("setPreventClose 1"))) << "closing hides, shown or not";
    }
}

} // namespace
} // namespace brevalo
