#include "data/local/settings.h"

#include "data/json_serializable.h"
#include "data/local/preferences_keys.h"
#include "data/models/display_choice_json.h"
#include "utils/log_categories.h"

namespace brevalo {
namespace {

SettingCodec<bool> switchCodec()
{
    return {
        .read = [](const RxPreferences& file, const QString& key) { return file.getBool(key); },
        .write = [](RxPreferences& file, const QString& key, const bool& on) { file.setBool(key, on); },
    };
}

// A record stored as its JSON text; absent removes the key.
template <class T, class FromJson> SettingCodec<std::optional<T>> recordCodec(FromJson fromJson)
{
    return {
        .read = [fromJson](const RxPreferences& file, const QString& key) -> std::optional<std::optional<T>> {
            std::optional<T> record = toEntity(file.getString(key), fromJson);
            if (!record)
                return std::nullopt;
            return record;
        },
        .write =
            [](RxPreferences& file, const QString& key, const std::optional<T>& record) {
                if (record)
                    file.setString(key, *toString(record));
                else
                    file.remove(key);
            },
    };
}

// A value stored as its JSON text.
template <class T, class FromJson, class ToJson> SettingCodec<T> textCodec(FromJson fromJson, ToJson toJson)
{
    return {
        .read = [fromJson](const RxPreferences& file,
                           const QString& key) { return toEntity(file.getString(key), fromJson); },
        .write = [toJson](RxPreferences& file, const QString& key,
                          const T& value) { file.setString(key, QString::fromStdString(toJson(value).dump())); },
    };
}

} // namespace

SettingRow::SettingRow(Settings& table, QString name, QString storedName)
    : table_(table), name_(std::move(name)), storedName_(std::move(storedName))
{
    table_.add(*this);
}

void SettingRow::changed()
{
    unsaved_ = true;
    table_.save();
}

void SettingRow::unreadable(const std::exception& error) const
{
    qCDebug(lcStore) << "unreadable preference" << storedName_ << error.what();
}

Settings::Settings(std::shared_ptr<RxPreferences> preferences)
    : preferences_(std::move(preferences)), team(*this, QStringLiteral("team"), PreferencesKeys::team, std::nullopt,
                                                 recordCodec<Team>(Team::fromJson), *preferences_),
      selection(*this, QStringLiteral("selection"), PreferencesKeys::assetCapture, std::nullopt,
                recordCodec<AssetCapture>(AssetCapture::fromJson), *preferences_),
      appOptions(
          *this, QStringLiteral("appOptions"), PreferencesKeys::appOptions, systemOptions(),
          textCodec<AppOptions>(AppOptions::fromJson, [](const AppOptions& options) { return options.toJson(); }),
          *preferences_),
      uploadRetry(*this, QStringLiteral("uploadRetry"), PreferencesKeys::uploadRetry, true, switchCodec(),
                  *preferences_),
      uploadBlankFrames(*this, QStringLiteral("uploadBlankFrames"), PreferencesKeys::uploadBlankFrames, false,
                        switchCodec(), *preferences_),
      uploadOnlyChanged(*this, QStringLiteral("uploadOnlyChanged"), PreferencesKeys::uploadOnlyChanged, false,
                        switchCodec(), *preferences_),
      display(*this, QStringLiteral("display"), PreferencesKeys::displayChoice, DisplayChoice{},
              textCodec<DisplayChoice>(DisplayChoiceJson::toChoice, DisplayChoiceJson::fromChoice), *preferences_)
{
    fileFailures_ = preferences_->writeFailureStream().listen([this](const std::optional<QString>& failure) {
        fileFailure_ = failure;
        tell();
    });
}

Settings::~Settings()
{
    fileFailures_.cancel();
}

void Settings::save()
{
    rowFailure_.clear();
    for (SettingRow* row : rows_) {
        if (!row->unsaved_)
            continue;
        try {
            row->save(*preferences_);
            row->unsaved_ = false;
        } catch (const std::exception& error) {
            if (rowFailure_.isEmpty())
                rowFailure_ = QString::fromUtf8(error.what());
            qCWarning(lcStore).noquote() << "the setting" << row->name() << "is not saved:" << error.what();
        }
    }
    tell();
}

void Settings::tell()
{
    // The file's own words while its writes fail; then a row that waits to be saved is lost at the next
    // start all the same, whatever later writes of the file did.
    unsaved_.add(fileFailure_ ? fileFailure_
                              : (rowFailure_.isEmpty() ? std::nullopt : std::optional<QString>(rowFailure_)));
}

} // namespace brevalo
