#pragma once

#include "data/repositories/user_repository.h"

#include <memory>

namespace brevalo {

class DeviceInfoService;
class LocalDataSource;
class RemoteDataSource;
class RemoteDataSourceGraphql;
class Settings;

class UserRepositoryImpl : public UserRepository {
public:
    // The team is `settings`' row.
    UserRepositoryImpl(std::shared_ptr<RemoteDataSource> remote, std::shared_ptr<LocalDataSource> local,
                       std::shared_ptr<Settings> settings, std::shared_ptr<RemoteDataSourceGraphql> graphql,
                       std::shared_ptr<DeviceInfoService> device);

    QCoro::Task<> login(QString username, QString password) override;
    QCoro::Task<> logout() override;
    QCoro::Task<UserInfo> loadUserInfo() override;
    QCoro::Task<UserInfo> loadAndSaveUserInfo() override;
    QCoro::Task<bool> saveDeviceInfo() override;
    QCoro::Task<AuthenticationState> authenticationState() override;
    rx::Stream<AuthenticationState> authenticationStateStream() override;
    rx::Stream<std::optional<UserInfo>> userInfoStream() override;

    // The team to work in: the stored one when the profile still has it (as the profile's fresh copy),
    // otherwise the profile's first.
    static Team chooseTeam(const QList<Team>& teams, const std::optional<Team>& stored);

private:
    std::shared_ptr<RemoteDataSource> remote_;
    std::shared_ptr<LocalDataSource> local_;
    std::shared_ptr<Settings> settings_;
    std::shared_ptr<RemoteDataSourceGraphql> graphql_;
    std::shared_ptr<DeviceInfoService> device_;
    // Follows the stored token for as long as the repository lives.
    rx::Stream<AuthenticationState> authenticationState_;
};

} // namespace brevalo
