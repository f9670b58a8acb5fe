#pragma once

#include "data/models/record/record.h"

namespace brevalo {

// The JSON body of a failed plain-HTTP answer (the token endpoint's error body).
#define BREVALO_ERROR_RESPONSE_FIELDS(F)                                                                               \
    F(qint64, status, "status", Optional)                                                                              \
    F(QString, error, "error", Optional)                                                                               \
    F(QString, description, "description", Optional)

class ErrorResponse {
    BREVALO_RECORD(ErrorResponse, BREVALO_ERROR_RESPONSE_FIELDS)
    BREVALO_RECORD_JSON(ErrorResponse)
};

} // namespace brevalo
