// Arbitrary bytes through every record decoder: a decode either gives a record or fails with a decoding
// failure; nothing else may escape, crash or leak. A record that decodes must survive a round trip.

#include "data/json_serializable.h"
#include "data/models/app_options.h"
#include "data/models/assets_result.h"
#include "data/models/display_choice_json.h"
#include "data/serializers.h"

#include <cstdint>
#include <cstdlib>

namespace {

using namespace brevalo;

template <class T> void decode(const QString& text)
{
    std::optional<T> value;
    try {
        value = deserializeString(text, T::fromJson);
    } catch (const RecordError&) {
        return;
    }
    // What was decoded encodes to a form that decodes and encodes to itself (the options write deprecated
    // language codes in their current form, so the record itself may change once).
    const Json encoded = value->toJson();
    if (T::fromJson(encoded).toJson() != encoded)
        std::abort();
}

template <class... Records> void decodeAll(const QString& text)
{
    (decode<Records>(text), ...);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    decodeAll<Asset, AssetCapture, BrandingData, DeviceInfo, ErrorResponse, Feature, GraphqlErrorException,
              GraphqlErrorExtensions, GraphqlErrorResponse, PageInfo, Profile, QueryAsset, SubscriptionResponse, Team,
              TeamPermissions, TeamSecurities, Token, UploadResponse, User, UserInfo, AppOptions>(text);
    try {
        deserializeString(text, [](const Json& json) { return serializers().deserialize<EdgeResponse<Asset>>(json); });
    } catch (const RecordError&) {
    }
    try {
        deserializeString(text, AssetsResult::fromJson);
    } catch (const RecordError&) {
    }
    // The stored display choice: what decodes encodes to itself.
    try {
        const DisplayChoice choice = deserializeString(text, DisplayChoiceJson::toChoice);
        if (DisplayChoiceJson::toChoice(DisplayChoiceJson::fromChoice(choice)) != choice)
            std::abort();
    } catch (const RecordError&) {
    }
    return 0;
}
