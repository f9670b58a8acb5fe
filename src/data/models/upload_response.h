#pragma once

#include "data/models/record/record.h"

namespace brevalo {

// The upload service's answer to a capture upload.
#define BREVALO_UPLOAD_RESPONSE_FIELDS(F)                                                                              \
    F(qint64, httpCode, "http_code", Optional)                                                                         \
    F(QString, assemblyId, "assembly_id", Optional)

class UploadResponse {
    BREVALO_RECORD(UploadResponse, BREVALO_UPLOAD_RESPONSE_FIELDS)
    BREVALO_RECORD_JSON(UploadResponse)
};

} // namespace brevalo
