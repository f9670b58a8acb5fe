#pragma once

#include "data/models/record/record.h"

namespace brevalo {

#define BREVALO_GRAPHQL_ERROR_RESPONSE_FIELDS(F)                                                                       \
    F(qint64, statusCode, "statusCode", Optional)                                                                      \
    F(QString, message, "message", Optional)                                                                           \
    F(QString, error, "error", Optional)                                                                               \
    F(QString, name, "name", Optional)

class GraphqlErrorResponse {
    BREVALO_RECORD(GraphqlErrorResponse, BREVALO_GRAPHQL_ERROR_RESPONSE_FIELDS)
    BREVALO_RECORD_JSON(GraphqlErrorResponse)
};

} // namespace brevalo
