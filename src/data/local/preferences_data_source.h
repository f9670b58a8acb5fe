#pragma once

#include "data/local/local_data_source.h"
#include "utils/async_mutex.h"
#include "utils/streams/subject.h"

#include <memory>

namespace brevalo {

class RxPreferences;
class SecretStore;
class Settings;

// The preferences store. The token lives in the operating system's credential store; where none answers,
// or one accepts a write but does not give it back, it falls back to the preferences file, which only
// its owner can read. A copy in the file is always the newer one: a write to the credential store first
// removes it, and the file is written only when the credential store refused.
//
// The signed-in token is read from the stores once and then kept in memory (every request needs it, and a
// credential store read is a D-Bus call or, on macOS, a possible prompt); every change writes through.
class PreferencesDataSource : public LocalDataSource {
public:
    // `settings`: the table whose team a sign-out removes.
    PreferencesDataSource(std::shared_ptr<RxPreferences> preferences, std::shared_ptr<SecretStore> secrets,
                          std::shared_ptr<rx::BehaviorSubject<std::optional<UserInfo>>> userInfo,
                          std::shared_ptr<Settings> settings);

    QCoro::Task<std::optional<Token>> token() override;
    rx::Stream<std::optional<Token>> tokenStream() override;
    QCoro::Task<std::optional<qint64>> tokenTime() override;
    QCoro::Task<> saveToken(const Token& token) override;
    QCoro::Task<bool> saveRenewedToken(const Token& previous, const Token& renewed) override;

    rx::Stream<std::optional<UserInfo>> userInfoStream() override;
    QCoro::Task<> saveUserInfo(const std::optional<UserInfo>& userInfo) override;

    QCoro::Task<std::optional<bool>> isFirstTime() override;
    QCoro::Task<> saveFirstTime(bool firstTime) override;

    QCoro::Task<> logout() override;

private:
    // These run holding tokenLock_.
    QCoro::Task<> loadToken();
    QCoro::Task<> writeToken(const Token& token);
    // writeToken, then the save time, then the followers are told.
    QCoro::Task<> storeToken(const Token& token);
    QCoro::Task<> removeTokenFromCredentialStore();
    void useFallback(const char* reason);

    std::shared_ptr<RxPreferences> preferences_;
    std::shared_ptr<SecretStore> secrets_;
    std::shared_ptr<rx::BehaviorSubject<std::optional<UserInfo>>> userInfo_;
    std::shared_ptr<Settings> settings_;
    // Loading, saving and removing the token take turns, so that a renewal that ends after a sign-out
    // sees it, and a read never sees half of a save.
    AsyncMutex tokenLock_;
    bool tokenLoaded_ = false;
    std::optional<Token> token_;
    // Whether token_ is (also) in the credential store, so that a sign-out knows whether a store that
    // cannot be reached may still hold it.
    bool tokenInCredentialStore_ = false;
    // Token changes, told once both the token and its time are written.
    rx::PublishSubject<std::optional<Token>> tokenChanges_;
    bool fallbackLogged_ = false;
};

} // namespace brevalo
