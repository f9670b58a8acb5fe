#include "data/local/preferences_data_source.h"

#include "app_setting.h"
#include "data/exceptions/local_data_source_exception.h"
#include "data/local/preferences_keys.h"
#include "data/local/rx_preferences.h"
#include "data/local/secret_store.h"
#include "data/serializers.h"
#include "utils/json_serializable.h"
#include "utils/log_categories.h"
#include "utils/streams/sources.h"

#include <QDateTime>

namespace brevalo {
namespace {

// A record key: missing, unreadable or undecodable all read as absent.
template <class T, class FromJson>
std::optional<T> readRecord(const RxPreferences& preferences, const QString& key, FromJson fromJson)
{
    try {
        return toEntity(preferences.getString(key), fromJson);
    } catch (const std::exception& error) {
        qCDebug(lcStore) << "unreadable preference" << key << error.what();
        return std::nullopt;
    }
}

AppOptions readOptions(const RxPreferences& preferences)
{
    return readRecord<AppOptions>(preferences, PreferencesKeys::appOptions, AppOptions::fromJson)
        .value_or(systemOptions());
}

template <class T, class FromJson>
rx::Stream<std::optional<T>> observeRecord(std::shared_ptr<RxPreferences> preferences, const QString& key,
                                           FromJson fromJson)
{
    return preferences->observe(key).map(
        [preferences, fromJson](const QString& changed) { return readRecord<T>(*preferences, changed, fromJson); });
}

// Runs a write; any failure becomes the LocalDataSourceException with this message.
template <class Write>
void guarded(const char* message, Write write)
{
    try {
        write();
    } catch (...) {
        throw LocalDataSourceException(QString::fromLatin1(message), ErrorValue::fromCurrentException());
    }
}

QCoro::Task<std::optional<QString>> readTokenText(std::shared_ptr<RxPreferences> preferences,
                                                  std::shared_ptr<SecretStore> secrets)
{
    try {
        const std::optional<QString> stored = co_await secrets->read(PreferencesKeys::token);
        if (stored && !stored->isEmpty())
            co_return stored;
    } catch (const SecretStoreError& error) {
        qCDebug(lcStore) << "credential store unreadable:" << error.what();
    }
    co_return preferences->getString(PreferencesKeys::token);
}

QCoro::Task<std::optional<Token>> readToken(std::shared_ptr<RxPreferences> preferences,
                                            std::shared_ptr<SecretStore> secrets)
{
    try {
        auto reading = readTokenText(preferences, secrets);
        const std::optional<QString> text = co_await reading;
        co_return toEntity(text, Token::fromJson);
    } catch (const std::exception& error) {
        qCDebug(lcStore) << "stored token unreadable:" << error.what();
        co_return std::nullopt;
    }
}

} // namespace

PreferencesDataSource::PreferencesDataSource(std::shared_ptr<RxPreferences> preferences,
                                             std::shared_ptr<SecretStore> secrets,
                                             std::shared_ptr<rx::BehaviorSubject<std::optional<UserInfo>>> userInfo)
    : preferences_(std::move(preferences)), secrets_(std::move(secrets)), userInfo_(std::move(userInfo))
{
}

QCoro::Task<std::optional<Token>> PreferencesDataSource::token()
{
    auto reading = readToken(preferences_, secrets_);
    co_return co_await reading;
}

rx::Stream<std::optional<Token>> PreferencesDataSource::tokenStream()
{
    const auto changes = tokenChanges_.stream();
    const auto current = rx::fromTask<std::optional<Token>>(
        [preferences = preferences_, secrets = secrets_] { return readToken(preferences, secrets); });
    return rx::Stream<std::optional<Token>>([changes, current](const rx::Sink<std::optional<Token>>& sink) {
        // The stored token is read asynchronously; a change that arrives first makes that read stale.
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

QCoro::Task<> PreferencesDataSource::writeTokenText(const QString& text)
{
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
        co_return;
    }
    // Safely in the credential store: no copy stays in the file.
    if (preferences_->getString(PreferencesKeys::token))
        preferences_->remove(PreferencesKeys::token);
}

QCoro::Task<> PreferencesDataSource::saveToken(const Token& token)
{
    const QString text = *toString(std::optional<Token>(token));
    try {
        auto writing = writeTokenText(text);
        co_await writing;
        preferences_->setInt(PreferencesKeys::updateTokenTime, QDateTime::currentMSecsSinceEpoch());
    } catch (...) {
        throw LocalDataSourceException(QStringLiteral("Cannot save user and token"), ErrorValue::fromCurrentException());
    }
    // Told only now, so that a follower never sees the new token with the previous save time.
    tokenChanges_.add(token);
}

QCoro::Task<std::optional<Team>> PreferencesDataSource::team()
{
    co_return readRecord<Team>(*preferences_, PreferencesKeys::team, Team::fromJson);
}

rx::Stream<std::optional<Team>> PreferencesDataSource::teamStream()
{
    return observeRecord<Team>(preferences_, PreferencesKeys::team, Team::fromJson);
}

QCoro::Task<> PreferencesDataSource::saveTeam(const Team& team)
{
    guarded("Cannot save team",
            [&] { preferences_->setString(PreferencesKeys::team, *toString(std::optional<Team>(team))); });
    co_return;
}

QCoro::Task<std::optional<AssetCapture>> PreferencesDataSource::assetCapture()
{
    co_return readRecord<AssetCapture>(*preferences_, PreferencesKeys::assetCapture, AssetCapture::fromJson);
}

rx::Stream<std::optional<AssetCapture>> PreferencesDataSource::assetCaptureStream()
{
    return observeRecord<AssetCapture>(preferences_, PreferencesKeys::assetCapture, AssetCapture::fromJson);
}

QCoro::Task<> PreferencesDataSource::saveAssetCapture(const std::optional<AssetCapture>& assetCapture)
{
    guarded("Cannot save asset", [&] {
        if (assetCapture)
            preferences_->setString(PreferencesKeys::assetCapture, *toString(assetCapture));
        else
            preferences_->remove(PreferencesKeys::assetCapture);
    });
    co_return;
}

QCoro::Task<AppOptions> PreferencesDataSource::appOptions()
{
    co_return readOptions(*preferences_);
}

rx::Stream<AppOptions> PreferencesDataSource::appOptionsStream()
{
    return preferences_->observe(PreferencesKeys::appOptions).map([preferences = preferences_](const QString&) {
        return readOptions(*preferences);
    });
}

QCoro::Task<> PreferencesDataSource::saveAppOptions(const AppOptions& options)
{
    guarded("Cannot save app options", [&] {
        preferences_->setString(PreferencesKeys::appOptions, QString::fromStdString(options.toJson().dump()));
    });
    co_return;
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

QCoro::Task<> PreferencesDataSource::logout()
{
    try {
        co_await secrets_->remove(PreferencesKeys::token);
        preferences_->remove(PreferencesKeys::token);
        preferences_->remove(PreferencesKeys::updateTokenTime);
    } catch (...) {
        throw LocalDataSourceException(QStringLiteral("Cannot logout"), ErrorValue::fromCurrentException());
    }
    tokenChanges_.add(std::nullopt);
    guarded("Cannot logout", [&] { preferences_->remove(PreferencesKeys::team); });
    userInfo_->add(std::nullopt);
}

} // namespace brevalo
