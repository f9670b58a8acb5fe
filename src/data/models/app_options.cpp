#include "data/models/app_options.h"

#include "data/models/language_subtag_registry.h"
#include "data/models/record/json_codec.h"

namespace brevalo {
namespace {

std::optional<QString> optionalText(const Json& json, const char* key)
{
    const auto found = json.find(key);
    if (found == json.end() || found->is_null())
        return std::nullopt;
    try {
        return record::decodeJson<QString>(*found);
    } catch (const std::exception& error) {
        throw DeserializationError(AppOptions::recordName, key, error.what());
    }
}

Json textOrNull(const std::optional<QString>& text)
{
    return text ? Json(text->toStdString()) : Json(nullptr);
}

} // namespace

AppOptions AppOptions::of(std::optional<ThemeMode> themeMode, std::optional<Locale> locale)
{
    return create([&](Builder& b) {
        b.themeMode = themeMode;
        b.locale = locale;
    });
}

AppOptions AppOptions::fromJson(const Json& json)
{
    if (!json.is_object())
        throw DeserializationError(recordName, {}, "expected an object");
    std::optional<ThemeMode> themeMode;
    const auto mode = json.find("theme_mode");
    if (mode != json.end() && !mode->is_null()) {
        qint64 position = 0;
        try {
            position = record::decodeJson<qint64>(*mode);
        } catch (const std::exception& error) {
            throw DeserializationError(recordName, "theme_mode", error.what());
        }
        // The program writes only 0 to 2; anything else was not written by it and follows the system.
        themeMode = position >= 1 && position <= 2 ? ThemeMode(position) : ThemeMode::System;
    }
    std::optional<Locale> locale;
    if (const auto language = optionalText(json, "language_code"))
        locale = Locale{*language, optionalText(json, "country_code")};
    return of(themeMode, locale);
}

Json AppOptions::toJson() const
{
    Json json = Json::object();
    json["theme_mode"] = themeMode() ? Json(int(*themeMode())) : Json(nullptr);
    std::optional<QString> language;
    std::optional<QString> country;
    if (locale()) {
        language = LanguageSubtagRegistry::preferredLanguage(locale()->languageCode);
        if (locale()->countryCode)
            country = LanguageSubtagRegistry::preferredRegion(*locale()->countryCode);
    }
    json["language_code"] = textOrNull(language);
    json["country_code"] = textOrNull(country);
    return json;
}

AppOptions AppOptions::copyWith(std::optional<ThemeMode> themeMode, std::optional<Locale> locale) const
{
    return rebuild([&](Builder& b) {
        if (themeMode)
            b.themeMode = *themeMode;
        if (locale)
            b.locale = *locale;
    });
}

} // namespace brevalo
