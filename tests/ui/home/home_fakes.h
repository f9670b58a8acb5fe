#pragma once

#include "capture/screen_capturer_repository.h"
#include "data/exceptions/exceptions.h"
#include "data/repositories/asset_repository.h"
#include "data/repositories/setting_repository.h"
#include "data/repositories/user_repository.h"
#include "domain/capture_access_allowed_use_case.h"
#include "domain/capture_session.h"
#include "domain/capture_switch_use_cases.h"
#include "domain/get_app_options_stream_use_case.h"
#include "domain/get_asset_selected_stream_use_case.h"
#include "domain/get_auth_state_stream_use_case.h"
#include "domain/get_team_stream_use_case.h"
#include "domain/interval_capture_screen_use_case.h"
#include "domain/load_user_info_use_case.h"
#include "domain/logout_use_case.h"
#include "domain/request_capture_access_use_case.h"
#include "domain/save_asset_capture_use_case.h"
#include "domain/save_team_use_case.h"
#include "domain/save_theme_mode_use_case.h"
#include "domain/subscribe_asset_use_case.h"
#include "support/fake_desktop_services.h"
#include "support/stored_token.h"
#include "ui/home/home_bloc.h"
#include "utils/streams/sources.h"
#include "utils/streams/subject.h"
#include "utils/streams/virtual_scheduler.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QStringList>

namespace brevalo::test {

// What the home screen's collaborators did, stamped with the virtual time: "1500:capture a1 1920".
struct HomeLog {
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
    explicit FakeCapturer(HomeLog& log) : log_(log) {}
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

    std::optional<HoldReason> heldBeforeCapture() override { return locked; }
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
    bool uploadsBlankFrames = false;
    bool uploadsOnlyChanged = false;
    // The captures reported as uploaded, and how often the next one was to be sent whatever it shows.
    QStringList uploaded;
    int forgotten = 0;
    int count = 0;
    DisplayChoice displayChoice;
    QList<DisplayInfo> connected;

private:
    HomeLog& log_;
};

// The stored selection in memory, re-delivered on every write as the store does; uploads take 1 s; the
// live notices of the service are pushed by the test.
class MemoryAssets : public AssetRepository {
public:
    explicit MemoryAssets(HomeLog& log) : log_(log) {}

    QCoro::Task<> saveAssetCapture(std::optional<AssetCapture> capture) override
    {
        stored = capture;
        writes.add(capture);
        co_return;
    }
    QCoro::Task<std::optional<AssetCapture>> assetCapture() override
    {
        const auto copy = stored;
        co_return copy;
    }
    rx::Stream<std::optional<AssetCapture>> assetCaptureStream() override
    {
        // The refreshed selection first, then every write.
        return rx::Stream<std::optional<AssetCapture>>([this](const rx::Sink<std::optional<AssetCapture>>& sink) {
            sink.next(stored);
            if (sink.isActive())
                sink.add(writes.stream().pipeTo(sink));
        });
    }
    QCoro::Task<UploadResponse> uploadCaptureImage(Asset asset, QString filePath) override
    {
        log_.add(QStringLiteral("upload ") + asset.id().value_or(QString()) + u' ' + filePath);
        ++uploadsRunning;
        maxUploadsRunning = std::max(maxUploadsRunning, uploadsRunning);
        const auto done = qScopeGuard([this] { --uploadsRunning; });
        auto sending = log_.clock.sleep(uploadMs);
        co_await sending;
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

    std::optional<AssetCapture> stored;
    rx::PublishSubject<std::optional<AssetCapture>> writes;
    rx::PublishSubject<std::optional<AssetSubscription>> live;
    qint64 uploadMs = 1000;
    int uploadsRunning = 0;
    int maxUploadsRunning = 0;
    bool uploadFails = false;
    // The next this many uploads fail.
    int failingUploads = 0;

private:
    HomeLog& log_;
};

// The account: the profile load takes 100 ms, as a request does, and fails while `loadFails` is set.
class FakeUsers : public UserRepository {
public:
    explicit FakeUsers(HomeLog& log) : log_(log) {}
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
    HomeLog& log_;
};

// Theme mode, locale and team in memory.
class MemorySettings : public SettingRepository {
public:
    rx::Stream<AppOptions> appOptionsStream() override { return options.stream(); }
    QCoro::Task<AppOptions> appOptions() override
    {
        const AppOptions copy = *options.value();
        co_return copy;
    }
    QCoro::Task<> saveThemeMode(ThemeMode themeMode) override
    {
        options.add(options.value()->copyWith(themeMode));
        co_return;
    }
    QCoro::Task<> saveLocale(Locale locale) override
    {
        options.add(options.value()->copyWith(std::nullopt, locale));
        co_return;
    }
    rx::Stream<std::optional<Team>> teamStream() override { return currentTeam.stream(); }
    QCoro::Task<std::optional<Team>> team() override
    {
        const auto copy = *currentTeam.value();
        co_return copy;
    }
    QCoro::Task<> saveTeam(Team chosen) override
    {
        ++teamSaves;
        currentTeam.add(chosen);
        co_return;
    }

    rx::Stream<bool> uploadRetryStream() override { return uploadRetry.stream(); }
    QCoro::Task<> saveUploadRetry(bool on) override
    {
        uploadRetry.add(on);
        co_return;
    }
    rx::Stream<bool> uploadBlankFramesStream() override { return uploadBlankFrames.stream(); }
    rx::Stream<std::optional<QString>> settingsWriteFailureStream() override { return writeFailure.stream(); }
    QCoro::Task<> saveUploadBlankFrames(bool on) override
    {
        uploadBlankFrames.add(on);
        co_return;
    }
    rx::Stream<bool> uploadOnlyChangedStream() override { return uploadOnlyChanged.stream(); }
    QCoro::Task<> saveUploadOnlyChanged(bool on) override
    {
        uploadOnlyChanged.add(on);
        co_return;
    }

    rx::Stream<DisplayChoice> displayChoiceStream() override { return displayChoice.stream(); }
    QCoro::Task<> saveDisplayChoice(DisplayChoice choice) override
    {
        displayChoice.add(choice);
        co_return;
    }

    rx::BehaviorSubject<AppOptions> options{systemOptions()};
    rx::BehaviorSubject<bool> uploadRetry{true};
    rx::BehaviorSubject<bool> uploadBlankFrames{false};
    rx::BehaviorSubject<bool> uploadOnlyChanged{false};
    rx::BehaviorSubject<std::optional<QString>> writeFailure{std::nullopt};
    rx::BehaviorSubject<DisplayChoice> displayChoice{DisplayChoice{}};
    rx::BehaviorSubject<std::optional<Team>> currentTeam{std::nullopt};
    int teamSaves = 0;
};

// The capture session over these repositories, with its use cases as the composition root builds them.
inline std::shared_ptr<CaptureSession>
sessionOver(std::shared_ptr<UserRepository> users, std::shared_ptr<SettingRepository> settings,
            std::shared_ptr<ScreenCapturerRepository> capturer, std::shared_ptr<IntervalCaptureScreenUseCase> interval,
            std::shared_ptr<AssetRepository> assets, rx::Scheduler& scheduler, CaptureSession::WallClock wallClock)
{
    return std::make_shared<CaptureSession>(
        CaptureSession::UseCases{
            .authState = std::make_shared<GetAuthStateStreamUseCase>(users),
            .loadUserInfo = std::make_shared<LoadUserInfoUseCase>(users),
            .captureAccessAllowed = std::make_shared<CaptureAccessAllowedUseCase>(capturer),
            .assetCapture = std::make_shared<GetAssetCaptureStreamUseCase>(assets),
            .saveAssetCapture = std::make_shared<SaveAssetCaptureUseCase>(assets),
            .subscribeAsset = std::make_shared<SubscribeAssetUseCase>(assets),
            .capture = interval,
            .uploadRetry = std::make_shared<GetUploadRetryStreamUseCase>(settings),
            .saveUploadRetry = std::make_shared<SaveUploadRetryUseCase>(settings),
            .uploadBlankFrames = std::make_shared<GetUploadBlankFramesStreamUseCase>(settings),
            .saveUploadBlankFrames = std::make_shared<SaveUploadBlankFramesUseCase>(settings),
            .uploadOnlyChanged = std::make_shared<GetUploadOnlyChangedStreamUseCase>(settings),
            .saveUploadOnlyChanged = std::make_shared<SaveUploadOnlyChangedUseCase>(settings),
            .displayChoice = std::make_shared<GetDisplayChoiceStreamUseCase>(settings),
            .saveDisplayChoice = std::make_shared<SaveDisplayChoiceUseCase>(settings),
            .settingsWriteFailure = std::make_shared<GetSettingsWriteFailureStreamUseCase>(settings),
        },
        scheduler, std::move(wallClock));
}

// The home screen's state holder started over these repositories and a session, as the composition root
// starts it.
inline void startHomeOver(HomeBloc& bloc, std::shared_ptr<UserRepository> users,
                          std::shared_ptr<SettingRepository> settings,
                          std::shared_ptr<ScreenCapturerRepository> capturer, std::shared_ptr<CaptureSession> session)
{
    bloc.start(std::make_shared<LogoutUseCase>(users), std::make_shared<SaveThemeModeUseCase>(settings),
               std::make_shared<GetTeamStreamUseCase>(settings), std::make_shared<SaveTeamUseCase>(settings),
               std::make_shared<GetAppOptionsStreamUseCase>(settings),
               std::make_shared<RequestCaptureAccessUseCase>(capturer), std::move(session));
}

inline std::unique_ptr<HomeBloc> homeBlocOver(std::shared_ptr<UserRepository> users,
                                              std::shared_ptr<SettingRepository> settings,
                                              std::shared_ptr<ScreenCapturerRepository> capturer,
                                              std::shared_ptr<CaptureSession> session)
{
    auto bloc = std::make_unique<HomeBloc>();
    startHomeOver(*bloc, std::move(users), std::move(settings), std::move(capturer), std::move(session));
    return bloc;
}

// The home screen's collaborators on virtual time, and the session and state holder built from them as the
// composition root builds them. The wall clock runs with the virtual one from 2026-12-17 09:00 UTC, and
// jumps ahead by `slept` (a suspend, which the virtual clock does not see).
struct HomeFixture {
    static constexpr qint64 wallStart = 1797498000000;

    rx::VirtualScheduler clock;
    qint64 slept = 0;
    HomeLog log{clock, {}};
    std::shared_ptr<FakeCapturer> capturer = std::make_shared<FakeCapturer>(log);
    std::shared_ptr<MemoryAssets> assets = std::make_shared<MemoryAssets>(log);
    std::shared_ptr<FakeUsers> users = std::make_shared<FakeUsers>(log);
    std::shared_ptr<MemorySettings> settings = std::make_shared<MemorySettings>();
    std::shared_ptr<RecordingWindowService> window = std::make_shared<RecordingWindowService>();
    std::shared_ptr<IntervalCaptureScreenUseCase> interval =
        std::make_shared<IntervalCaptureScreenUseCase>(capturer, assets, window, clock);
    std::shared_ptr<CaptureSession> session;

    qint64 wallNow() const { return wallStart + clock.now() + slept; }

    // Moves virtual time on, letting the event loop deliver what the fakes complete on the way.
    void advance(qint64 ms)
    {
        const qint64 end = clock.now() + ms;
        while (clock.now() < end) {
            QCoreApplication::processEvents();
            clock.advanceBy(qMin<qint64>(50, end - clock.now()));
        }
        QCoreApplication::processEvents();
    }

    // Built and started at the first call, as the program starts it before its first page.
    std::shared_ptr<CaptureSession> startedSession()
    {
        if (!session) {
            session = sessionOver(users, settings, capturer, interval, assets, clock, [this] { return wallNow(); });
            session->start();
        }
        return session;
    }

    std::unique_ptr<HomeBloc> homeBloc() { return homeBlocOver(users, settings, capturer, startedSession()); }

    static Asset asset(const char* id, std::optional<qint64> minutes = 1, const char* name = "Lobby")
    {
        return Asset::create([&](Asset::Builder& b) {
            b.id = QString::fromLatin1(id);
            b.name = QString::fromLatin1(name);
            b.snapshotDuration = minutes;
            b.snapshotResolution = QStringLiteral("720p");
        });
    }

    void store(const Asset& a, bool pause = false)
    {
        assets->stored = AssetCapture::create([&](AssetCapture::Builder& b) {
            b.asset = a;
            b.pause = pause;
        });
    }
};

} // namespace brevalo::test
