#pragma once

#include "app/device_locale.h"
#include "capture/screen_capturer_repository_impl.h"
#include "data/remote/graphql_fixture.h"
#include "data/repositories/asset_repository_impl.h"
#include "data/repositories/user_repository_impl.h"
#include "domain/capture_session.h"
#include "domain/interval_capture_screen_use_case.h"
#include "platform/device_info_service.h"
#include "platform/screen_capture_service.h"
#include "support/capture_pictures.h"
#include "support/fake_asset_catalogue.h"
#include "support/fake_desktop_services.h"
#include "support/fake_screen.h"
#include "support/fixed_device_info.h"
#include "ui/home/home_fakes.h"

#include "ui/app_theme/app_theme_state.h"
#include "ui/app_theme/theme_setting.h"
#include "ui/common/message_catalogue.h"
#include "ui/common/tray_status.h"
#include "ui/common/view_services.h"
#include "ui/home/home_bloc.h"
#include "ui/login/login_bloc.h"
#include "ui/root/app_bloc.h"
#include "ui/root/view_parts.h"
#include "ui/select_asset/select_asset_bloc.h"
#include "utils/streams/sources.h"

#include <QNetworkReply>

namespace brevalo::test {

// The account side over the local fakes (token endpoint, GraphQL), with the views' services built from
// it as the composition root builds them. The GraphQL fake answers the profile, the registration, the asset
// list (paged from `catalogue`), the selected asset and the upload options.
struct ViewFixture : GraphqlFixture {
    std::shared_ptr<UserRepositoryImpl> users;
    // The views' clock: virtual, shared with the HTTP time-outs.
    std::shared_ptr<rx::Scheduler> viewTime{&time, [](rx::Scheduler*) {}};
    rx::BehaviorSubject<bool> systemDark{false};
    QByteArray profile = R"({"data":{"me":{"_id":"p1","name":"Ada Lovelace","teams":[{"_id":"t1","name":"One"}]}}})";
    int registrations = 0;
    // The capture side: the screen, the capture folder under a temporary documents folder, the asset
    // repository over the fakes (uploads go to "/assemblies" on the same server).
    QTemporaryDir documents;
    std::shared_ptr<FakeScreen> screen = [] {
        auto fake = std::make_shared<FakeScreen>();
        fake->screen = desktopPicture();
        return fake;
    }();
    std::shared_ptr<ScreenCapturerRepositoryImpl> capturer = std::make_shared<ScreenCapturerRepositoryImpl>(
        screen, [this] { return documents.path(); }, [] { return QDateTime::currentMSecsSinceEpoch(); });
    std::shared_ptr<AssetRepositoryImpl> assets;
    std::shared_ptr<RecordingWindowService> windowService = std::make_shared<RecordingWindowService>();
    std::shared_ptr<RecordingTrayService> tray = std::make_shared<RecordingTrayService>();
    std::shared_ptr<IntervalCaptureScreenUseCase> interval;
    QByteArray asset = R"({"_id":"a1","originalFileName":"Lobby screen","snapshotDuration":1,)"
                       R"("snapshotResolution":"720p"})";
    std::function<FakeHttpServer::Reply()> uploadAnswer = [] {
        return FakeHttpServer::Reply::json(200, R"({"http_code":200,"assembly_id":"as-1"})");
    };
    int uploads = 0;
    // The team's assets, as the picker lists them.
    FakeAssetCatalogue catalogue = FakeAssetCatalogue::numbered(47);

    ViewFixture()
    {
        connectSockets();
        users = std::make_shared<UserRepositoryImpl>(rest, local, settings, api, std::make_shared<FixedDeviceInfo>());
        assets = std::make_shared<AssetRepositoryImpl>(local, settings, api, rest);
        // The page is on screen: a capture hides it first.
        windowService->visible = true;
        interval = std::make_shared<IntervalCaptureScreenUseCase>(capturer, assets, windowService, time);
        graphql = [this](const FakeHttpServer::Request& request) {
            if (request.path.endsWith(u"/assemblies")) {
                ++uploads;
                return uploadAnswer();
            }
            if (request.body.contains("SaveAccessDevice")) {
                ++registrations;
                return FakeHttpServer::Reply::json(200, R"({"data":{"saveAccessDevice":true}})");
            }
            if (FakeAssetCatalogue::isListRequest(request.body))
                return catalogue.answer(request.body);
            if (request.body.contains("ReadAsset"))
                return FakeHttpServer::Reply::json(200, R"({"data":{"assets":{"page":{"edges":[{"node":)" + asset +
                                                            "}]}}}}");
            if (request.body.contains("ReadUploadOptions"))
                return FakeHttpServer::Reply::json(
                    200, R"({"data":{"getFileUploadScreenCaptureOptions":{"params":{"auth":{"key":"k"}},)"
                         R"("signature":"sha384:s"}}})");
            return FakeHttpServer::Reply::json(200, profile);
        };
    }

    // The WebSocket link's connection attempts hold the link past the fixture and use its clock: sign out,
    // so that the link stops, and let what is under way finish while the clock still exists.
    // A request still under way (a page the test did not wait for) ends here too: its time-outs are on that
    // clock, and the network, shared with what the requests keep, would otherwise answer it afterwards.
    ~ViewFixture()
    {
        try {
            await(local->logout());
        } catch (const std::exception&) {
        }
        for (QNetworkReply* reply : network->findChildren<QNetworkReply*>())
            reply->abort();
        processEventsUntil([] { return false; }, 100);
    }

    // A selection stored as the picker leaves it.
    void select(bool pause = false)
    {
        const Asset chosen = Asset::fromJson(Json::parse(asset.toStdString()));
        settings->selection.set(AssetCapture::create([&](AssetCapture::Builder& b) {
            b.asset = chosen;
            b.pause = pause;
        }));
    }

    void startApp(AppBloc& bloc) { bloc.start(users, settings); }

    // One for the fixture, as for the program's run; started with the first home page.
    std::shared_ptr<CaptureSession> session;
    std::shared_ptr<TrayStatus> trayStatus = std::make_shared<TrayStatus>(tray);

    std::shared_ptr<CaptureSession> startedSession()
    {
        if (!session) {
            // The capture folder names files by the real clock: so does the session, moved on by virtual time.
            session = std::make_shared<CaptureSession>(
                CaptureSession::Services{
                    .users = users, .assets = assets, .capturer = capturer, .capture = interval, .settings = settings},
                time, [this, start = QDateTime::currentMSecsSinceEpoch()] { return start + time.now(); });
            trayStatus->follow(session->stateStream());
            session->start();
        }
        return session;
    }

    // The views' services over the fakes, wired as the composition root wires its own.
    ViewServices viewServices()
    {
        const auto options = settings->appOptions.valueStream();
        return viewServicesOver(ViewParts{
            .scheduler = viewTime,
            .theme = std::make_shared<AppThemeState>(options, systemDark.stream(), ThemeSetting::lightTheme(),
                                                     ThemeSetting::darkTheme(), ThemeSetting::fontFamily()),
            .texts = std::make_shared<MessageCatalogue>(options, std::make_shared<DeviceLocale>()),
            .launchAtStartup = nullptr,
            .settings = settings,
            .users = users,
            .assets = assets,
            .capturer = capturer,
            .session = [this] { return startedSession(); },
        });
    }

    int tokenRequestsWith(const QByteArray& part) const
    {
        int count = 0;
        for (const auto& request : server.requests())
            if (request.path.endsWith(u"/oauth/token") && request.body.contains(part))
                ++count;
        return count;
    }
};

} // namespace brevalo::test
