#pragma once

#include "data/models/record/json.h"

#include <QObject>
#include <QUrl>
#include <QWebSocketServer>

#include <vector>

class QWebSocket;

namespace brevalo::test {

// A WebSocket server on 127.0.0.1 speaking the server side of the graphql-ws protocol as far as the
// tests need: it acknowledges "connection_init" (or refuses the next few) and keeps every message, per
// connection.
class FakeGraphqlSocketServer : public QObject {
    Q_OBJECT

public:
    struct Connection {
        QWebSocket* socket = nullptr;
        QString subprotocol;
        std::vector<Json> messages;
        bool open = true;
    };

    FakeGraphqlSocketServer();
    ~FakeGraphqlSocketServer() override;

    QUrl url() const;
    const std::vector<Connection>& connections() const { return connections_; }
    int openConnections() const;
    // Messages of one type received on a connection.
    std::vector<Json> received(std::size_t connection, const std::string& type) const;

    void sendToLatest(const Json& message);
    // Any text, JSON or not.
    void sendTextToLatest(const QString& text);

    // The next this many "connection_init" messages get "connection_error" instead of an acknowledgement.
    int refusedInits = 0;
    // Drops every open connection without a closing handshake, as a lost network does.
    void dropAll();

private:
    QWebSocketServer server_;
    std::vector<Connection> connections_;
};

} // namespace brevalo::test
