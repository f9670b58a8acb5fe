#include "data/serializers.h"

#include "data/models/record/record_errors.h"

namespace brevalo {
namespace {

template <class T> Serializers::Codec codecOf()
{
    return Serializers::Codec{
        T::recordName,
        std::type_index(typeid(T)),
        [](const Json& json) -> std::any { return record::decodeJson<T>(json); },
        [](const std::any& value) { return record::encodeJson(std::any_cast<const T&>(value)); },
    };
}

} // namespace

// fromJson and toJson of every registered record go through the registry.
#define BREVALO_REGISTERED_RECORD_JSON(Name)                                                                           \
    Name Name::fromJson(const Json& json)                                                                              \
    {                                                                                                                  \
        return serializers().deserialize<Name>(json);                                                                  \
    }                                                                                                                  \
    Json Name::toJson() const                                                                                          \
    {                                                                                                                  \
        return serializers().serialize(*this);                                                                         \
    }

BREVALO_REGISTERED_RECORD_JSON(Asset)
BREVALO_REGISTERED_RECORD_JSON(AssetCapture)
BREVALO_REGISTERED_RECORD_JSON(BrandingData)
BREVALO_REGISTERED_RECORD_JSON(DeviceInfo)
BREVALO_REGISTERED_RECORD_JSON(ErrorResponse)
BREVALO_REGISTERED_RECORD_JSON(Feature)
BREVALO_REGISTERED_RECORD_JSON(GraphqlErrorException)
BREVALO_REGISTERED_RECORD_JSON(GraphqlErrorExtensions)
BREVALO_REGISTERED_RECORD_JSON(GraphqlErrorResponse)
BREVALO_REGISTERED_RECORD_JSON(PageInfo)
BREVALO_REGISTERED_RECORD_JSON(Profile)
BREVALO_REGISTERED_RECORD_JSON(QueryAsset)
BREVALO_REGISTERED_RECORD_JSON(SubscriptionResponse)
BREVALO_REGISTERED_RECORD_JSON(Team)
BREVALO_REGISTERED_RECORD_JSON(TeamPermissions)
BREVALO_REGISTERED_RECORD_JSON(TeamSecurities)
BREVALO_REGISTERED_RECORD_JSON(Token)
BREVALO_REGISTERED_RECORD_JSON(UploadResponse)
BREVALO_REGISTERED_RECORD_JSON(User)
BREVALO_REGISTERED_RECORD_JSON(UserInfo)

Serializers::Serializers()
{
    [this]<class... Records>(std::type_identity<std::tuple<Records...>>) {
        (codecs_.push_back(codecOf<Records>()), ...);
    }(std::type_identity<SerializableRecords>());
    builders_.emplace("EdgeResponse<Asset>", [] { return std::any(EdgeResponse<Asset>::Builder()); });
    builders_.emplace("EdgeResponse<Team>", [] { return std::any(EdgeResponse<Team>::Builder()); });
    builders_.emplace("QList<QString>", [] { return std::any(record::ListBuilder<QString>()); });
    builders_.emplace("QList<Team>", [] { return std::any(record::ListBuilder<Team>()); });
    builders_.emplace("QList<QueryAsset>", [] { return std::any(record::ListBuilder<QueryAsset>()); });
}

const Serializers::Codec* Serializers::serializerForWireName(std::string_view name) const
{
    for (const Codec& codec : codecs_)
        if (codec.wireName == name)
            return &codec;
    return nullptr;
}

std::any Serializers::newBuilder(std::string_view fullType) const
{
    const auto found = builders_.find(fullType);
    if (found != builders_.end())
        return found->second();
    if (fullType == "EdgeResponse")
        throw MissingTypeError("EdgeResponse", "N");
    throw std::invalid_argument("no builder for " + std::string(fullType));
}

Json Serializers::serializeDateTime(const QDateTime& value)
{
    return value.toString(Qt::ISODateWithMs).toStdString();
}

QDateTime Serializers::deserializeDateTime(const Json& json)
{
    const QDateTime value = QDateTime::fromString(record::decodeJson<QString>(json), Qt::ISODateWithMs);
    if (!value.isValid())
        throw std::invalid_argument("not an ISO-8601 date-time");
    return value;
}

const Serializers& serializers()
{
    static const Serializers instance;
    return instance;
}

} // namespace brevalo
