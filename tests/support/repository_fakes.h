#pragma once

#include "capture/screen_capturer_repository.h"
#include "data/exceptions/exceptions.h"
#include "data/exceptions/local_data_source_exception.h"
#include "data/exceptions/remote_data_source_exception.h"
#include "data/local/settings.h"
#include "data/repositories/asset_repository.h"
#include "data/repositories/user_repository.h"
#include "support/stored_token.h"
#include "utils/streams/sources.h"
#include "utils/streams/subject.h"
#include "utils/streams/virtual_scheduler.h"

#include <QScopeGuard>
#include <QStringList>

// One fake per repository, on virtual time, for every test above the repositories.
namespace brevalo::test {

// What the fakes were asked to do, stamped with the virtual time: "1500:capture a1 1920".
struct CallLog {
    rx::VirtualScheduler& clock;
    QStringList entries;
    void add(const QString& what) { entries << QString::number(clock.now()) + u':' + what; }
    // The entries that start with the word, in order.
    QStringList only(const QString& word) const
    {
        QStringList found;
        for (const QString& entry : entries)
            if (entry.section(u':', 1).startsWith(word))
                found << entry;
        return found;
    }
};

// The screen: captures take 100 ms; access as set.
class FakeCapturer : public ScreenCapturerRepository {
public:
    explicit FakeCapturer(CallLog& log) : log_(log) {}
    QCoro::Task<Screenshot> captureScreen(QString assetId, int width) override
    {
        log_.add(QStringLiteral("capture ") + assetId + u' ' + QString::number(width));
        auto taking = log_.clock.sleep(100);
        co_await taking;
        if (fails)
            throw CaptureScreenFailedException();
        if (heldFrame)
            throw CaptureHeldException(*heldFrame);
        ++count;
        co_return Screenshot::of(QStringLiteral("/shots/") + QString::number(count) + QStringLiteral(".png"),
                                 log_.clock.now());
    }
    // A look around the window: blank as the next capture would be, unless the test says otherwise.
    QCoro::Task<bool> looksBlank(int width, std::optional<WindowArea> window) override
    {
        log_.add(QStringLiteral("look ") + QString::number(width) +
                 (window ? QStringLiteral(" around ") + window->screen : QString()));
        auto taking = log_.clock.sleep(100);
        co_await taking;
        co_return lookBlank.value_or(heldFrame == HoldReason::Blank);
    }
    QCoro::Task<> requestAccess() override
    {
        log_.add(QStringLiteral("request access"));
        co_return;
    }
    QCoro::Task<bool> isAccessAllowed() override
    {
        log_.add(QStringLiteral("access check"));
        co_return allowed;
    }

    // Locked as the test says, or the chosen display missing with nothing standing in.
    std::optional<HoldReason> heldBeforeCapture() override
    {
        if (!locked && display().missing && !primaryStands)
            return HoldReason::DisplayMissing;
        return locked;
    }
    // Drawing is told for blank and locked screens when the test says so, a display's return always.
    bool followHeld(HoldReason reason, std::function<void()> changed) override
    {
        drawn = nullptr;
        if (reason == HoldReason::DisplayMissing)
            return true;
        if (!tellsDrawing || (reason != HoldReason::Blank && reason != HoldReason::Locked))
            return false;
        drawn = std::move(changed);
        return true;
    }
    void stopFollowingHeld() override { drawn = nullptr; }
    // Something is drawn on the screen: told once, as the platform's reports are, until followed again.
    void draw()
    {
        if (auto told = std::exchange(drawn, nullptr))
            told();
    }
    void prepareCapture() override { ++prepared; }
    qint64 preparationMs() const override { return preparation; }
    void setPrimaryStandsIn(bool standsIn) override { primaryStands = standsIn; }
    bool primaryStandsIn() const override { return primaryStands; }
    void setUploadBlankFrames(bool upload) override { uploadsBlankFrames = upload; }
    void setUploadOnlyChanged(bool on) override { uploadsOnlyChanged = on; }
    void captureUploaded(const Screenshot& shot) override { uploaded << shot.path(); }
    void forgetUploaded() override { ++forgotten; }
    void setDisplayChoice(const DisplayChoice& choice) override { displayChoice = choice; }
    // The chosen display when it is connected, else the primary one.
    DisplayPick display() const override { return pickDisplay(connected, displayChoice.display); }
    QList<DisplayInfo> displays() const override { return connected; }

    bool allowed = true;
    bool fails = false;
    // Held without looking at the screen (locked, switched off), or after a look (blank).
    std::optional<HoldReason> locked;
    std::optional<HoldReason> heldFrame;
    // What a look around the window says, when it differs from the capture.
    std::optional<bool> lookBlank;
    bool tellsDrawing = false;
    std::function<void()> drawn;
    // The captures prepared, and how long the service would like for it.
    int prepared = 0;
    qint64 preparation = 0;
    bool uploadsBlankFrames = false;
    bool uploadsOnlyChanged = false;
    // The captures reported as uploaded, and how often the next one was to be sent whatever it shows.
    QStringList uploaded;
    int forgotten = 0;
    int count = 0;
    DisplayChoice displayChoice;
    QList<DisplayInfo> connected;
    bool primaryStands = false;

private:
    CallLog& log_;
};

// The selection as the settings hold it (the service's refresh changes nothing); uploads take 1 s; the
// live notices of the service are pushed by the test.
class MemoryAssets : public AssetRepository {
public:
    MemoryAssets(CallLog& log, std::shared_ptr<Settings> settings) : log_(log), settings_(std::move(settings)) {}

    rx::Stream<std::optional<AssetCapture>> assetCaptureStream() override { return settings_->selection.stream(); }
    QCoro::Task<UploadResponse> uploadCaptureImage(Asset asset, QString filePath) override
    {
        log_.add(QStringLiteral("upload ") + asset.id().value_or(QString()) + u' ' + filePath);
        ++uploadsRunning;
        maxUploadsRunning = std::max(maxUploadsRunning, uploadsRunning);
        const auto done = qScopeGuard([this] { --uploadsRunning; });
        auto sending = log_.clock.sleep(uploadMs);
        co_await sending;
        ++uploadsDone;
        if (uploadFails || failingUploads > 0) {
            --failingUploads;
            throw std::runtime_error("refused");
        }
        co_return UploadResponse::create([](UploadResponse::Builder&) {});
    }
    QCoro::Task<std::optional<Asset>> getAsset(QString) override { co_return std::nullopt; }
    rx::Stream<std::optional<AssetSubscription>> subscribeAsset(QString assetId) override
    {
        log_.add(QStringLiteral("follow ") + assetId);
        return live.stream();
    }
    QCoro::Task<AssetsResult> loadSelectAssets(int, std::optional<QString>, QueryAsset) override
    {
        throw std::logic_error("not used");
    }

    rx::PublishSubject<std::optional<AssetSubscription>> live;
    qint64 uploadMs = 1000;
    int uploadsRunning = 0;
    int maxUploadsRunning = 0;
    // Uploads that ran their whole time, failed ones included.
    int uploadsDone = 0;
    bool uploadFails = false;
    // The next this many uploads fail.
    int failingUploads = 0;

private:
    CallLog& log_;
    std::shared_ptr<Settings> settings_;
};

// The account: the profile load takes 100 ms, as a request does, and fails while `loadFails` is set.
class FakeUsers : public UserRepository {
public:
    explicit FakeUsers(CallLog& log) : log_(log) {}
    QCoro::Task<> login(QString, QString) override { co_return; }
    QCoro::Task<> logout() override
    {
        log_.add(QStringLiteral("logout"));
        if (logoutFails)
            throw LocalDataSourceException(QStringLiteral("Cannot logout"));
        co_return;
    }
    QCoro::Task<UserInfo> loadUserInfo() override
    {
        log_.add(QStringLiteral("load user"));
        auto loading = log_.clock.sleep(100);
        co_await loading;
        if (loadFails)
            throw GraphqlException(QStringLiteral("profile refused"));
        const UserInfo copy = user;
        co_return copy;
    }
    QCoro::Task<UserInfo> loadAndSaveUserInfo() override { return loadUserInfo(); }
    QCoro::Task<bool> saveDeviceInfo() override { co_return true; }
    QCoro::Task<AuthenticationState> authenticationState() override
    {
        co_return AuthenticationState::unauthenticated();
    }
    rx::Stream<AuthenticationState> authenticationStateStream() override { return auth.stream(); }
    rx::Stream<std::optional<UserInfo>> userInfoStream() override { return rx::never<std::optional<UserInfo>>(); }

    UserInfo user = UserInfo::create([](UserInfo::Builder& b) {
        b.profile = Profile::create([](Profile::Builder& p) {
            p.id = QStringLiteral("p1");
            p.name = QStringLiteral("Ada Lovelace");
            p.email = QStringLiteral("ada@example.com");
            p.teams = QList<Team>{Team::create([](Team::Builder& t) {
                                      t.id = QStringLiteral("t1");
                                      t.name = QStringLiteral("One");
                                  }),
                                  Team::create([](Team::Builder& t) {
                                      t.id = QStringLiteral("t2");
                                      t.name = QStringLiteral("Two");
                                  })};
        });
        b.team = QList<Team>();
    });
    bool loadFails = false;
    bool logoutFails = false;
    rx::BehaviorSubject<AuthenticationState> auth{AuthenticationState::authenticated(storedToken())};

private:
    CallLog& log_;
};

} // namespace brevalo::test
