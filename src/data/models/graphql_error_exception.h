#pragma once

#include "data/models/graphql_error_response.h"
#include "data/models/record/record.h"

namespace brevalo {

#define BREVALO_GRAPHQL_ERROR_EXCEPTION_FIELDS(F)                                                                      \
    F(GraphqlErrorResponse, response, "response", Optional)                                                            \
    F(qint64, status, "status", Optional)                                                                              \
    F(QString, name, "name", Optional)                                                                                 \
    F(QString, message, "message", Optional)

class GraphqlErrorException {
    BREVALO_RECORD(GraphqlErrorException, BREVALO_GRAPHQL_ERROR_EXCEPTION_FIELDS)
    BREVALO_RECORD_JSON(GraphqlErrorException)
};

} // namespace brevalo
