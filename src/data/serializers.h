#pragma once

#include "data/models/asset.h"
#include "data/models/asset_capture.h"
#include "data/models/branding_data.h"
#include "data/models/device_info.h"
#include "data/models/edge_response.h"
#include "data/models/error_response.h"
#include "data/models/feature.h"
#include "data/models/graphql_error_exception.h"
#include "data/models/graphql_error_extensions.h"
#include "data/models/graphql_error_response.h"
#include "data/models/page_info.h"
#include "data/models/profile.h"
#include "data/models/query_asset.h"
#include "data/models/record/json_codec.h"
#include "data/models/subscription_response.h"
#include "data/models/team.h"
#include "data/models/team_permissions.h"
#include "data/models/team_securities.h"
#include "data/models/token.h"
#include "data/models/upload_response.h"
#include "data/models/user.h"
#include "data/models/user_info.h"

#include <QDateTime>

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace brevalo {

// The records with a JSON codec, each known under its record name.
using SerializableRecords =
    std::tuple<Asset, AssetCapture, BrandingData, DeviceInfo, EdgeResponse<Asset>, ErrorResponse, Feature,
               GraphqlErrorException, GraphqlErrorExtensions, GraphqlErrorResponse, PageInfo, Profile, QueryAsset,
               SubscriptionResponse, Team, TeamPermissions, TeamSecurities, Token, UploadResponse, User, UserInfo>;

template <class T, class Tuple> struct IsOneOf;
template <class T, class... Types>
struct IsOneOf<T, std::tuple<Types...>> : std::disjunction<std::is_same<T, Types>...> {};

template <class T>
concept Serializable = IsOneOf<T, SerializableRecords>::value;

// The one JSON registry: a codec per serialisable record, ways to create empty builders of the generic
// and list types that occur as field types, and the date-time codec. Built on first use, then only read.
class Serializers {
public:
    struct Codec {
        std::string wireName;
        std::type_index type;
        std::function<std::any(const Json&)> decode;
        std::function<Json(const std::any&)> encode;
    };

    template <Serializable T> T deserialize(const Json& json) const { return record::decodeJson<T>(json); }

    template <Serializable T> Json serialize(const T& value) const { return record::encodeJson(value); }

    // Null when no record of that name is registered.
    const Codec* serializerForWireName(std::string_view name) const;
    const std::vector<Codec>& codecs() const { return codecs_; }

    // An empty builder of "EdgeResponse<Asset>", "EdgeResponse<Team>", "QList<QString>", "QList<Team>" or
    // "QList<QueryAsset>". A generic type named without its argument fails with MissingTypeError.
    std::any newBuilder(std::string_view fullType) const;

    // Date-time values as ISO-8601 text.
    static Json serializeDateTime(const QDateTime& value);
    static QDateTime deserializeDateTime(const Json& json);

private:
    friend const Serializers& serializers();
    Serializers();

    std::vector<Codec> codecs_;
    std::map<std::string, std::function<std::any()>, std::less<>> builders_;
};

const Serializers& serializers();

} // namespace brevalo
