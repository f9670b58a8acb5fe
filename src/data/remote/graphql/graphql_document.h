#pragma once

#include <QString>

#include <stdexcept>

namespace brevalo {

class GraphqlSyntaxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class GraphqlOperationType { Query, Mutation, Subscription };

// A GraphQL document as it goes on the wire: the stored text reduced to its tokens, so that the
// insignificant whitespace, commas and comments of the stored text never reach the service.
class GraphqlDocument {
public:
    explicit GraphqlDocument(const QString& source);

    const QString& printed() const { return printed_; }
    GraphqlOperationType operationType() const { return type_; }

private:
    QString printed_;
    GraphqlOperationType type_ = GraphqlOperationType::Query;
};

} // namespace brevalo
