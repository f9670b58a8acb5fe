#pragma once

#include "data/models/graphql_error_exception.h"
#include "data/models/graphql_error_response.h"
#include "data/models/record/record.h"

namespace brevalo {

// The "extensions" object of a GraphQL error.
#define BREVALO_GRAPHQL_ERROR_EXTENSIONS_FIELDS(F)                                                                     \
    F(QString, code, "code", Optional)                                                                                 \
    F(GraphqlErrorResponse, response, "response", Optional)                                                            \
    F(GraphqlErrorException, exception, "exception", Optional)

class GraphqlErrorExtensions {
    BREVALO_RECORD(GraphqlErrorExtensions, BREVALO_GRAPHQL_ERROR_EXTENSIONS_FIELDS)
    BREVALO_RECORD_JSON(GraphqlErrorExtensions)

    // The server's error text: the response's error, else its message; nothing without a response.
    std::optional<QString> message() const
    {
        if (!response())
            return std::nullopt;
        return response()->error() ? response()->error() : response()->message();
    }
};

} // namespace brevalo
