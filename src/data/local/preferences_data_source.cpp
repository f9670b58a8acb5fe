#include "data/local/preferences_data_source.h"

#include "data/exceptions/local_data_source_exception.h"
#include "data/json_serializable.h"
#include "data/local/preferences_keys.h"
#include "data/local/rx_preferences.h"
#include "data/local/secret_store.h"
#include "data/local/settings.h"
#include "data/serializers.h"
#include "utils/log_categories.h"
#include "utils/streams/sources.h"

#include <QDateTime>

namespace brevalo {
namespace {

// Reads the token's text as it is: absent when missing, unreadable when stored as another kind.
std::optional<QString> fileTokenText(const RxPreferences& preferences, bool* present)
{
    try {
        std::optional<QString> text = preferences.getString(PreferencesKeys::token);
        *present = text.has_value();
        return text;
    } catch (const PreferenceTypeError&) {
        *present = true;
        return std::nullopt;
    }
}

} // namespace

PreferencesDataSource::PreferencesDataSource(std::shared_ptr<RxPreferences> preferences,
                                             std::shared_ptr<SecretStore> secrets,
                                             std::shared_ptr<rx::BehaviorSubject<std::optional<UserInfo>>> userInfo,
                                             std::shared_ptr<Settings> settings)
    : preferences_(std::move(preferences)), secrets_(std::move(secrets)), userInfo_(std::move(userInfo)),
      settings_(std::move(settings))
{}

QCoro::Task<std::optional<Token>> PreferencesDataSource::token()
{
    if (!tokenLoaded_) {
        const auto lock = co_await tokenLock_.lock();
        co_await loadToken();
    }
    // A copy: g++ 12 moves from a member named in co_return.
    std::optional<Token> token = token_;
    co_return token;
}

QCoro::Task<> PreferencesDataSource::loadToken()
{
    if (tokenLoaded_)
        co_return;
    // A copy in the file is newer than whatever the credential store may hold (see the class comment); an
    // unreadable one, such as the mark a sign-out leaves, reads as absent.
    bool inFile = false;
    std::optional<QString> text = fileTokenText(*preferences_, &inFile);
    bool inCredentialStore = false;
    if (!inFile) {
        try {
            auto reading = secrets_->read(PreferencesKeys::token);
            text = co_await reading;
            inCredentialStore = text && !text->isEmpty();
        } catch (const SecretStoreError& error) {
            qCDebug(lcStore) << "credential store unreadable:" << error.what();
        }
    }
    try {
        token_ = toEntity(text, Token::fromJson);
    } catch (const std::exception& error) {
        qCDebug(lcStore) << "stored token unreadable:" << error.what();
        token_.reset();
    }
    tokenInCredentialStore_ = inCredentialStore && token_;
    tokenLoaded_ = true;
}

rx::Stream<std::optional<Token>> PreferencesDataSource::tokenStream()
{
    const auto changes = tokenChanges_.stream();
    // The store outlives its streams: it is made once and kept for the whole run.
    const auto current = rx::fromTask<std::optional<Token>>([this] { return token(); });
    return rx::Stream<std::optional<Token>>([changes, current](const rx::Sink<std::optional<Token>>& sink) {
        // The stored token may still be loading; a change that arrives first makes that read stale.
        auto changed = std::make_shared<bool>(false);
        sink.add(changes.listen([sink, changed](const std::optional<Token>& token) {
            *changed = true;
            sink.next(token);
        }));
        sink.add(current.listen([sink, changed](const std::optional<Token>& token) {
            if (!*changed)
                sink.next(token);
        }));
    });
}

QCoro::Task<std::optional<qint64>> PreferencesDataSource::tokenTime()
{
    try {
        co_return preferences_->getInt(PreferencesKeys::updateTokenTime);
    } catch (const std::exception&) {
        co_return -1;
    }
}

void PreferencesDataSource::useFallback(const char* reason)
{
    if (fallbackLogged_)
        return;
    fallbackLogged_ = true;
    qCWarning(lcStore, "no usable credential store (%s): the sign-in token is kept in %s, readable by its owner only",
              reason, qUtf8Printable(preferences_->fileName()));
}

QCoro::Task<> PreferencesDataSource::writeToken(const Token& token)
{
    const QString text = *toString(std::optional<Token>(token));
    // The file's copy goes first: it must never be left beside a newer token in the credential store.
    preferences_->remove(PreferencesKeys::token);
    const char* problem = nullptr;
    try {
        co_await secrets_->write(PreferencesKeys::token, text);
        // Some stores accept a write they cannot give back (a Secret Service that cannot prompt).
        if (co_await secrets_->read(PreferencesKeys::token) != text)
            problem = "it did not keep the token";
    } catch (const SecretStoreError&) {
        problem = "it did not answer";
    }
    if (problem) {
        useFallback(problem);
        preferences_->setString(PreferencesKeys::token, text);
        // The file's copy wins on reading; still, no older token should stay in the credential store.
        try {
            co_await secrets_->remove(PreferencesKeys::token);
        } catch (const SecretStoreError& error) {
            qCDebug(lcStore) << "credential store keeps an older token:" << error.what();
        }
    }
    token_ = token;
    tokenLoaded_ = true;
    tokenInCredentialStore_ = problem == nullptr;
}

QCoro::Task<> PreferencesDataSource::saveToken(const Token& token)
{
    const auto lock = co_await tokenLock_.lock();
    co_await storeToken(token);
}

QCoro::Task<bool> PreferencesDataSource::saveRenewedToken(const Token& previous, const Token& renewed)
{
    const auto lock = co_await tokenLock_.lock();
    co_await loadToken();
    if (token_ != previous)
        co_return false;
    co_await storeToken(renewed);
    co_return true;
}

QCoro::Task<> PreferencesDataSource::storeToken(const Token& token)
{
    try {
        co_await writeToken(token);
    } catch (...) {
        throw LocalDataSourceException(QStringLiteral("Cannot save user and token"),
                                       ErrorValue::fromCurrentException());
    }
    std::optional<ErrorValue> failure;
    try {
        preferences_->setInt(PreferencesKeys::updateTokenTime, QDateTime::currentMSecsSinceEpoch());
    } catch (...) {
        failure = ErrorValue::fromCurrentException();
    }
    // Told only now, so that a follower never sees the new token with the previous save time when the
    // time could be written; told also when it could not, since reads already give the new token.
    tokenChanges_.add(token);
    if (failure)
        throw LocalDataSourceException(QStringLiteral("Cannot save user and token"), *failure);
}

rx::Stream<std::optional<UserInfo>> PreferencesDataSource::userInfoStream()
{
    return userInfo_->stream();
}

QCoro::Task<> PreferencesDataSource::saveUserInfo(const std::optional<UserInfo>& userInfo)
{
    userInfo_->add(userInfo);
    co_return;
}

QCoro::Task<std::optional<bool>> PreferencesDataSource::isFirstTime()
{
    try {
        co_return preferences_->getBool(PreferencesKeys::firstTime);
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

QCoro::Task<> PreferencesDataSource::saveFirstTime(bool firstTime)
{
    preferences_->setBool(PreferencesKeys::firstTime, firstTime);
    co_return;
}

QCoro::Task<> PreferencesDataSource::removeTokenFromCredentialStore()
{
    std::string failure;
    try {
        co_await secrets_->remove(PreferencesKeys::token);
        co_return;
    } catch (const SecretStoreError& error) {
        failure = error.what();
    }
    // What matters is that no copy remains. A store without our entry has nothing to remove, and one that
    // cannot be reached at all (no session bus, no Secret Service on it) never took this token.
    try {
        if (!co_await secrets_->read(PreferencesKeys::token))
            co_return;
    } catch (const SecretStoreError&) {
        if (!tokenInCredentialStore_)
            co_return;
    }
    throw SecretStoreError(failure);
}

QCoro::Task<> PreferencesDataSource::logout()
{
    {
        const auto lock = co_await tokenLock_.lock();
        std::optional<ErrorValue> failure;
        try {
            co_await loadToken();
            try {
                co_await removeTokenFromCredentialStore();
                preferences_->remove(PreferencesKeys::token);
            } catch (const SecretStoreError& error) {
                // The credential store keeps a copy it will not give up: an empty token in the file reads as
                // absent and is preferred to it, so the sign-out holds across restarts all the same.
                qCWarning(lcStore,
                          "the credential store did not remove the sign-in token (%s); it is ignored from "
                          "now on",
                          error.what());
                preferences_->setString(PreferencesKeys::token, QString());
            }
            token_.reset();
            tokenInCredentialStore_ = false;
            preferences_->remove(PreferencesKeys::updateTokenTime);
        } catch (...) {
            failure = ErrorValue::fromCurrentException();
        }
        if (!token_)
            tokenChanges_.add(std::nullopt);
        if (failure)
            throw LocalDataSourceException(QStringLiteral("Cannot logout"), *failure);
    }
    // A team that cannot be removed from the file now is removed with the next write that can be.
    settings_->team.set(std::nullopt);
    userInfo_->add(std::nullopt);
}

} // namespace brevalo
