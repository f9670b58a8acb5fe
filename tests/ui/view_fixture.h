#pragma once

#include "app/app_bloc.h"
#include "app/device_locale.h"
#include "data/remote/graphql_fixture.h"
#include "data/repositories/setting_repository_impl.h"
#include "data/repositories/user_repository_impl.h"
#include "domain/get_app_options_stream_use_case.h"
#include "domain/get_auth_state_stream_use_case.h"
#include "domain/get_user_info_stream_use_case.h"
#include "domain/load_user_info_use_case.h"
#include "domain/login_use_case.h"
#include "domain/logout_use_case.h"
#include "domain/save_device_info_use_case.h"
#include "platform/device_info_service.h"
#include "ui/app_theme/app_theme_state.h"
#include "ui/app_theme/theme_setting.h"
#include "ui/common/message_catalogue.h"
#include "ui/common/view_services.h"
#include "ui/home/home_bloc.h"
#include "ui/login/login_bloc.h"
#include "utils/streams/sources.h"

namespace brevalo::test {

// Describes this computer as a Windows machine, so that a registration reaches the service.
class FixedDeviceInfo : public DeviceInfoService {
public:
    QCoro::Task<std::optional<DeviceFacts>> deviceFacts() override
    {
        DeviceFacts facts;
        facts.identifier = QStringLiteral("machine-guid");
        co_return facts;
    }
};

// The account side over the local fakes (token endpoint, GraphQL), with the views' services built from
// it as the composition root builds them. The GraphQL fake answers the profile and the registration.
struct ViewFixture : GraphqlFixture {
    std::shared_ptr<UserRepositoryImpl> users;
    std::shared_ptr<SettingRepositoryImpl> settings = std::make_shared<SettingRepositoryImpl>(local);
    // The views' clock: virtual, shared with the HTTP time-outs.
    std::shared_ptr<rx::Scheduler> viewTime{&time, [](rx::Scheduler*) {}};
    rx::BehaviorSubject<bool> systemDark{false};
    QByteArray profile = R"({"data":{"me":{"_id":"p1","name":"Ada Lovelace","teams":[{"_id":"t1","name":"One"}]}}})";
    int registrations = 0;

    ViewFixture()
    {
        connectSockets();
        users = std::make_shared<UserRepositoryImpl>(rest, local, api, std::make_shared<FixedDeviceInfo>());
        graphql = [this](const FakeHttpServer::Request& request) {
            if (request.body.contains("SaveAccessDevice")) {
                ++registrations;
                return FakeHttpServer::Reply::json(200, R"({"data":{"saveAccessDevice":true}})");
            }
            return FakeHttpServer::Reply::json(200, profile);
        };
    }

    std::unique_ptr<AppBloc> appBloc()
    {
        return std::make_unique<AppBloc>(
            std::make_shared<GetAuthStateStreamUseCase>(users), std::make_shared<GetAppOptionsStreamUseCase>(settings),
            std::make_shared<GetUserInfoStreamUseCase>(users), std::make_shared<SaveDeviceInfoUseCase>(users));
    }

    std::unique_ptr<LoginBloc> loginBloc()
    {
        return std::make_unique<LoginBloc>(std::make_shared<LoginUseCase>(users));
    }

    ViewServices viewServices()
    {
        ViewServices services;
        services.scheduler = viewTime;
        const auto options = GetAppOptionsStreamUseCase(settings).call();
        services.theme = std::make_shared<AppThemeState>(options, systemDark.stream(), ThemeSetting::lightTheme(),
                                                         ThemeSetting::darkTheme(), ThemeSetting::fontFamily());
        services.texts = std::make_shared<MessageCatalogue>(options, std::make_shared<DeviceLocale>());
        services.appBloc = [this] { return appBloc(); };
        services.loginBloc = [this] { return loginBloc(); };
        services.homeBloc = [this] {
            return std::make_unique<HomeBloc>(std::make_shared<LogoutUseCase>(users),
                                              std::make_shared<LoadUserInfoUseCase>(users));
        };
        return services;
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
