#pragma once

#include "http_endpoint.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>

class QHttpServerRequest;

namespace brevalo::demo {

class DemoCatalogue;
class OAuthDesk;
class UploadSigner;

// GraphQL over HTTP for the program's documents, told apart by their operation name: the profile, a page
// of assets, one asset, the device registration and the upload options. Every request needs a valid
// bearer token; team-scoped operations need a team of the user.
class GraphqlDesk {
public:
    GraphqlDesk(DemoCatalogue& catalogue, const OAuthDesk& oauth, const UploadSigner& signer);

    HttpReply handle(const QHttpServerRequest& request);

    // The operation's kind and name ("query", "ReadAssets") as the document declares them.
    static std::optional<std::pair<QString, QString>> operationOf(const QString& document);
    // A GraphQL error answer whose first error carries extensions with this code.
    static nlohmann::ordered_json errorAnswer(const QString& message, const char* code);

    // Pages of assets asked for after a first one (with a cursor), since the start.
    int laterPagesServed() const { return laterPages_; }

private:
    nlohmann::ordered_json answer(const QString& operation, const nlohmann::ordered_json& variables);
    std::optional<QString> teamOf(const nlohmann::ordered_json& variables) const;

    DemoCatalogue& catalogue_;
    const OAuthDesk& oauth_;
    const UploadSigner& signer_;
    int laterPages_ = 0;
};

} // namespace brevalo::demo
