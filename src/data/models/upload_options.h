#pragma once

#include "data/models/record/json.h"

#include <QString>

#include <optional>

namespace brevalo {

// The service's signed instructions for one upload, as the upload's form sends them: "params" as its JSON
// text, "signature" as it is, "fields" and "meta" as parts named after their members. Other members of
// the service's answer are not sent.
struct UploadOptions {
    std::optional<Json> params;
    std::optional<QString> signature;
    // Null: no parts.
    Json fields;
    Json meta;

    // The options of the service's answer; throws DeserializationError for anything but an object, and for
    // a "signature" that is not a text. A missing or null member is absent.
    static UploadOptions fromJson(const Json& json);
    // The members that are present, in the form's order (for the log, masked there).
    Json toJson() const;

    bool operator==(const UploadOptions&) const = default;
};

} // namespace brevalo
