#pragma once

#include <QString>

namespace brevalo {

// The endpoints of the running environment.
class AppConfig {
public:
    virtual ~AppConfig() = default;

    // Base address of the web app; ends in "/".
    virtual QString serverUrl() const = 0;
    // GraphQL endpoint over HTTP(S).
    virtual QString graphqlUrl() const = 0;
    // GraphQL endpoint over WebSocket.
    virtual QString graphqlWebSocket() const = 0;
    // Base address of the upload service; ends in "/".
    virtual QString uploadUrl() const = 0;
};

} // namespace brevalo
