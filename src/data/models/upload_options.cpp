#include "data/models/upload_options.h"

#include "data/models/record/record_errors.h"

namespace brevalo {
namespace {

const Json& member(const Json& json, const char* name)
{
    static const Json none;
    const auto found = json.find(name);
    return found == json.end() ? none : *found;
}

} // namespace

UploadOptions UploadOptions::fromJson(const Json& json)
{
    if (!json.is_object())
        throw DeserializationError("UploadOptions", {}, std::string("expected an object, got ") + json.type_name());
    UploadOptions options;
    if (const Json& params = member(json, "params"); !params.is_null())
        options.params = params;
    if (const Json& signature = member(json, "signature"); signature.is_string())
        options.signature = QString::fromStdString(signature.get<std::string>());
    else if (!signature.is_null())
        throw DeserializationError("UploadOptions", "signature", std::string("not a text: ") + signature.type_name());
    options.fields = member(json, "fields");
    options.meta = member(json, "meta");
    return options;
}

Json UploadOptions::toJson() const
{
    Json json = Json::object();
    if (params)
        json["params"] = *params;
    if (signature)
        json["signature"] = signature->toStdString();
    if (!fields.is_null())
        json["fields"] = fields;
    if (!meta.is_null())
        json["meta"] = meta;
    return json;
}

} // namespace brevalo
