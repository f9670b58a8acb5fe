#include "support/fake_graphql_socket_server.h"

#include <QWebSocket>

namespace brevalo::test {

FakeGraphqlSocketServer::FakeGraphqlSocketServer()
    : server_(QStringLiteral("fake graphql"), QWebSocketServer::NonSecureMode)
{
    server_.setSupportedSubprotocols({QStringLiteral("graphql-ws")});
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QWebSocketServer::newConnection, this, [this] {
        while (QWebSocket* socket = server_.nextPendingConnection()) {
            const std::size_t index = connections_.size();
            connections_.push_back({socket, socket->subprotocol(), {}, true});
            connect(socket, &QWebSocket::textMessageReceived, this, [this, index, socket](const QString& text) {
                const QByteArray bytes = text.toUtf8();
                const Json message = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
                connections_[index].messages.push_back(message);
                if (message.is_object() && message.value("type", std::string()) == "connection_init") {
                    if (refusedInits > 0) {
                        --refusedInits;
                        socket->sendTextMessage(
                            QStringLiteral(R"({"type":"connection_error","payload":{"message":"Not authenticated"}})"));
                    } else {
                        socket->sendTextMessage(QStringLiteral(R"({"type":"connection_ack"})"));
                    }
                }
            });
            connect(socket, &QWebSocket::disconnected, this, [this, index] { connections_[index].open = false; });
        }
    });
}

FakeGraphqlSocketServer::~FakeGraphqlSocketServer()
{
    // Deleted now, not later: after a binary's last test no event loop runs again to do it.
    for (Connection& connection : connections_) {
        connection.socket->disconnect(this);
        connection.socket->abort();
        delete connection.socket;
    }
}

QUrl FakeGraphqlSocketServer::url() const
{
    return QUrl(QStringLiteral("ws://127.0.0.1:%1/graphql").arg(server_.serverPort()));
}

int FakeGraphqlSocketServer::openConnections() const
{
    int open = 0;
    for (const Connection& connection : connections_)
        open += connection.open ? 1 : 0;
    return open;
}

std::vector<Json> FakeGraphqlSocketServer::received(std::size_t connection, const std::string& type) const
{
    std::vector<Json> found;
    if (connection >= connections_.size())
        return found;
    for (const Json& message : connections_[connection].messages)
        if (message.is_object() && message.value("type", std::string()) == type)
            found.push_back(message);
    return found;
}

void FakeGraphqlSocketServer::sendToLatest(const Json& message)
{
    sendTextToLatest(QString::fromStdString(message.dump()));
}

void FakeGraphqlSocketServer::sendTextToLatest(const QString& text)
{
    for (auto it = connections_.rbegin(); it != connections_.rend(); ++it)
        if (it->open) {
            it->socket->sendTextMessage(text);
            return;
        }
}

void FakeGraphqlSocketServer::dropAll()
{
    for (Connection& connection : connections_)
        if (connection.open)
            connection.socket->abort();
}

} // namespace brevalo::test
