#pragma once

#include "data/models/record/json.h"

#include <QString>

#include <optional>
#include <vector>

namespace brevalo {

// A failure below GraphQL: the server could not be reached, answered with an error status, or the
// request could not be made at all (no authorization value).
struct GraphqlLinkFailure {
    enum class Kind { Network, Server, Other };
    Kind kind = Kind::Other;
    QString message;
    // The answer's HTTP status, for a server that answered with an error status; 0 otherwise.
    int statusCode = 0;
};

// One error of an answer's "errors" list.
struct GraphqlError {
    QString message;
    std::optional<Json> extensions;
};

// A failed operation: the link failure, if any, and the answer's GraphQL errors.
struct GraphqlOperationFailure {
    std::optional<GraphqlLinkFailure> link;
    std::vector<GraphqlError> errors;

    QString toText() const;
};

// What an operation gave: the answer's data, and its failure where it failed.
struct GraphqlResult {
    Json data;
    std::optional<GraphqlOperationFailure> failure;

    QString toText() const;
    // {"data": ..., "errors": [...]} of an answer; errors without a message get an empty one.
    static GraphqlResult fromAnswer(const Json& answer);
    // The payload of a subscription's "error" message: one error object or a list of them; always a
    // failure, a server one when the payload names no error.
    static GraphqlResult fromErrorPayload(const Json& payload);
};

// Thrown where an operation's failure leaves as an exception.
class GraphqlOperationException : public std::runtime_error {
public:
    explicit GraphqlOperationException(GraphqlOperationFailure failure)
        : std::runtime_error(failure.toText().toStdString()), failure_(std::move(failure))
    {}
    const GraphqlOperationFailure& failure() const { return failure_; }

private:
    GraphqlOperationFailure failure_;
};

} // namespace brevalo
