#include "data/repositories/user_repository_impl.h"

#include "data/exceptions/remote_data_source_exception.h"
#include "data/local/local_data_source.h"
#include "data/local/settings.h"
#include "data/mappers.h"
#include "data/remote/remote_data_source.h"
#include "data/remote/remote_data_source_graphql.h"
#include "platform/device_info_service.h"

#include <stdexcept>

namespace brevalo {

UserRepositoryImpl::UserRepositoryImpl(std::shared_ptr<RemoteDataSource> remote, std::shared_ptr<LocalDataSource> local,
                                       std::shared_ptr<Settings> settings,
                                       std::shared_ptr<RemoteDataSourceGraphql> graphql,
                                       std::shared_ptr<DeviceInfoService> device)
    : remote_(std::move(remote)), local_(std::move(local)), settings_(std::move(settings)),
      graphql_(std::move(graphql)), device_(std::move(device)),
      authenticationState_(
          local_->tokenStream()
              .map(&Mappers::tokenToAuthState)
              .distinct([](const AuthenticationState& a, const AuthenticationState& b) { return a.sameKind(b); })
              .shareReplayLatest())
{}

QCoro::Task<> UserRepositoryImpl::login(QString username, QString password)
{
    auto signingIn = remote_->requestToken(TokenRequest::password(username, password));
    const Token token = co_await signingIn;
    co_await local_->saveToken(token);
}

QCoro::Task<> UserRepositoryImpl::logout()
{
    co_await local_->logout();
}

QCoro::Task<UserInfo> UserRepositoryImpl::loadUserInfo()
{
    auto loading = loadAndSaveUserInfo();
    co_return co_await loading;
}

Team UserRepositoryImpl::chooseTeam(const QList<Team>& teams, const std::optional<Team>& stored)
{
    if (stored)
        for (const Team& team : teams)
            if (team.id() == stored->id())
                return team;
    return teams.front();
}

QCoro::Task<UserInfo> UserRepositoryImpl::loadAndSaveUserInfo()
{
    if (!co_await local_->token())
        throw std::runtime_error("Not authentication");
    const Profile profile = co_await graphql_->getProfile();
    const UserInfo userInfo = Mappers::profilerAndTeamsToUserInfo(profile, {});
    const QList<Team> teams = userInfo.teams();
    if (teams.isEmpty())
        throw NoTeamException(QStringLiteral("Teams is empty!!"));
    settings_->team.set(chooseTeam(teams, settings_->team.value()));
    const std::optional<UserInfo> published = userInfo;
    co_await local_->saveUserInfo(published);
    co_return userInfo;
}

QCoro::Task<bool> UserRepositoryImpl::saveDeviceInfo()
{
    const std::optional<DeviceFacts> facts = co_await device_->deviceFacts();
    if (!facts)
        co_return false;
    const bool macos = facts->system == DeviceFacts::System::Macos;
    const DeviceInfo device = DeviceInfo::create([&](DeviceInfo::Builder& b) {
        b.uuid = facts->identifier;
        b.localAppVersion = QStringLiteral("1.0.0");
        b.os = macos ? QStringLiteral("macOs") : QStringLiteral("windows");
        // Windows registers the identifier alone.
        if (macos) {
            b.osVersion = facts->osVersion;
            b.model = facts->model;
        }
    });
    auto saving = graphql_->saveAccessDevice(device);
    co_return co_await saving;
}

QCoro::Task<AuthenticationState> UserRepositoryImpl::authenticationState()
{
    try {
        const std::optional<Token> token = co_await local_->token();
        co_return Mappers::tokenToAuthState(token);
    } catch (...) {
        co_return AuthenticationState::unauthenticated();
    }
}

rx::Stream<AuthenticationState> UserRepositoryImpl::authenticationStateStream()
{
    return authenticationState_;
}

rx::Stream<std::optional<UserInfo>> UserRepositoryImpl::userInfoStream()
{
    return local_->userInfoStream();
}

} // namespace brevalo
