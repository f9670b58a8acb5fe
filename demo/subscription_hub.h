#pragma once

#include <nlohmann/json.hpp>

#include <QObject>
#include <QString>
#include <QTimer>
#include <QWebSocketServer>

#include <map>
#include <memory>
#include <vector>

class QWebSocket;

namespace brevalo::demo {

class DemoCatalogue;
class OAuthDesk;

// The server side of GraphQL subscriptions over a WebSocket, on a port of its own because Qt 6.4's HTTP
// server cannot answer the subprotocol in its upgrade, and "graphql-ws" clients insist on it. A connection is
// acknowledged once "connection_init" carries a valid bearer token in its payload, then kept alive with
// "ka" messages; each "start" of the asset subscription receives the asset's changes as "data" until
// "stop".
class SubscriptionHub : public QObject {
    Q_OBJECT

public:
    SubscriptionHub(DemoCatalogue& catalogue, const OAuthDesk& oauth, int keepAliveMs, QObject* parent = nullptr);
    ~SubscriptionHub() override;

    // Port 0 lets the system choose; returns the port, or 0 when it cannot listen.
    quint16 listenLocal(quint16 port);

    int openConnections() const { return static_cast<int>(connections_.size()); }
    // Every connection accepted since the start, so that a client's reconnection shows.
    int acceptedConnections() const { return accepted_; }
    int activeSubscriptions() const;
    // Drops every connection without a closing handshake, as a lost network does.
    void dropAll();
    // Sends every acknowledged connection frames that no client understands (a type that is not a text,
    // no JSON, JSON nested 100,000 deep, an unknown type), each naming its running subscriptions.
    void sendHostileFrames();

private:
    void adopt(std::unique_ptr<QWebSocket> socket);

    struct Subscription {
        QString teamId;
        QString assetId;
    };
    struct Connection {
        std::unique_ptr<QWebSocket> socket;
        bool acknowledged = false;
        std::map<std::string, Subscription> subscriptions;
    };

    void onMessage(QWebSocket* socket, const QString& text);
    void onAssetChanged(const QString& teamId, const QString& assetId, const QString& mutation);
    void send(QWebSocket* socket, const nlohmann::ordered_json& message);
    void close(QWebSocket* socket);
    Connection* connectionOf(QWebSocket* socket);

    DemoCatalogue& catalogue_;
    const OAuthDesk& oauth_;
    QWebSocketServer server_;
    QTimer keepAlive_;
    std::vector<Connection> connections_;
    int accepted_ = 0;
};

} // namespace brevalo::demo
