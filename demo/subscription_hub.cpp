#include "subscription_hub.h"

#include "demo_catalogue.h"
#include "graphql_desk.h"
#include "oauth_desk.h"

#include <QWebSocket>

#include <algorithm>

namespace brevalo::demo {

namespace {

using Json = nlohmann::ordered_json;

// A client that opens a socket and never says "connection_init" is let go after this long.
constexpr int kInitTimeoutMs = 10'000;
// A client's messages are a few hundred bytes; nothing longer is read.
constexpr quint64 kMaxMessageBytes = 64 * 1024;

std::string textOf(const Json& object, const char* key)
{
    return object.is_object() && object.contains(key) && object[key].is_string() ? object[key].get<std::string>()
                                                                                 : std::string();
}

} // namespace

SubscriptionHub::SubscriptionHub(DemoCatalogue& catalogue, const OAuthDesk& oauth, int keepAliveMs, QObject* parent)
    : QObject(parent), catalogue_(catalogue), oauth_(oauth),
      server_(QStringLiteral("brevalo-demo-service"), QWebSocketServer::NonSecureMode)
{
    server_.setSupportedSubprotocols({QStringLiteral("graphql-ws")});
    connect(&server_, &QWebSocketServer::newConnection, this, [this] {
        while (QWebSocket* socket = server_.nextPendingConnection())
            adopt(std::unique_ptr<QWebSocket>(socket));
    });
    keepAlive_.setInterval(keepAliveMs);
    connect(&keepAlive_, &QTimer::timeout, this, [this] {
        for (const Connection& connection : connections_)
            if (connection.acknowledged)
                send(connection.socket.get(), {{"type", "ka"}});
    });
    keepAlive_.start();
    connect(&catalogue_, &DemoCatalogue::assetChanged, this, &SubscriptionHub::onAssetChanged);
}

SubscriptionHub::~SubscriptionHub()
{
    for (Connection& connection : connections_) {
        connection.socket->disconnect(this);
        connection.socket->abort();
    }
}

quint16 SubscriptionHub::listenLocal(quint16 port)
{
    return server_.listen(QHostAddress::LocalHost, port) ? server_.serverPort() : 0;
}

void SubscriptionHub::adopt(std::unique_ptr<QWebSocket> socket)
{
    QWebSocket* raw = socket.get();
    // The client must ask for the protocol this hub speaks, on the GraphQL path, by this machine's name.
    raw->setMaxAllowedIncomingMessageSize(kMaxMessageBytes);
    raw->setMaxAllowedIncomingFrameSize(kMaxMessageBytes);
    const auto refuse = [&socket, raw](QWebSocketProtocol::CloseCode code, const QString& reason) {
        raw->close(code, reason);
        connect(raw, &QWebSocket::disconnected, raw, &QObject::deleteLater);
        static_cast<void>(socket.release());
    };
    if (!isLoopbackHost(raw->request().rawHeader("Host")))
        return refuse(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("127.0.0.1 only"));
    if (raw->subprotocol() != QLatin1String("graphql-ws") || raw->requestUrl().path() != QLatin1String("/graphql"))
        return refuse(QWebSocketProtocol::CloseCodeProtocolError, QStringLiteral("graphql-ws on /graphql only"));
    connect(raw, &QWebSocket::textMessageReceived, this, [this, raw](const QString& text) { onMessage(raw, text); });
    connect(raw, &QWebSocket::disconnected, this, [this, raw] {
        const auto it = std::find_if(connections_.begin(), connections_.end(),
                                     [raw](const Connection& c) { return c.socket.get() == raw; });
        if (it == connections_.end())
            return;
        // Deleted later: this runs inside the socket's own signal.
        QWebSocket* socket = it->socket.release();
        socket->disconnect(this);
        socket->deleteLater();
        connections_.erase(it);
    });
    QTimer::singleShot(kInitTimeoutMs, raw, [this, raw] {
        const Connection* connection = connectionOf(raw);
        if (connection && !connection->acknowledged)
            close(raw);
    });
    connections_.push_back({std::move(socket), false, {}});
    ++accepted_;
}

int SubscriptionHub::activeSubscriptions() const
{
    int count = 0;
    for (const Connection& connection : connections_)
        count += static_cast<int>(connection.subscriptions.size());
    return count;
}

void SubscriptionHub::sendHostileFrames()
{
    const QString deep = QString(100000, u'[') + QString(100000, u']');
    for (Connection& connection : connections_) {
        if (!connection.acknowledged)
            continue;
        QStringList frames{QStringLiteral(R"({"type":1})"), QStringLiteral(R"({"type":null})"),
                           QStringLiteral("not json"), QStringLiteral(R"({"type":"from-the-future"})")};
        for (const auto& [id, subscription] : connection.subscriptions) {
            const QString quoted = QString::fromStdString(Json(id).dump());
            frames << QStringLiteral(R"({"type":"data","id":%1,"payload":%2})").arg(quoted, deep)
                   << QStringLiteral(R"({"type":"data","id":%1,"payload":"a text"})").arg(quoted)
                   << QStringLiteral(R"({"type":"error","id":%1,"payload":42})").arg(quoted);
        }
        for (const QString& frame : frames)
            connection.socket->sendTextMessage(frame);
    }
}

void SubscriptionHub::dropAll()
{
    for (Connection& connection : connections_)
        connection.socket->abort();
}

SubscriptionHub::Connection* SubscriptionHub::connectionOf(QWebSocket* socket)
{
    for (Connection& connection : connections_)
        if (connection.socket.get() == socket)
            return &connection;
    return nullptr;
}

void SubscriptionHub::onMessage(QWebSocket* socket, const QString& text)
{
    Connection* connection = connectionOf(socket);
    if (!connection)
        return;
    const QByteArray bytes = text.toUtf8();
    const Json message = parseRequestJson(bytes);
    const std::string type = textOf(message, "type");

    if (type == "connection_init") {
        const Json payload = message.value("payload", Json::object());
        if (!oauth_.authorizes(QByteArray::fromStdString(textOf(payload, "Authorization")))) {
            send(socket, {{"type", "connection_error"}, {"payload", {{"message", "Not authenticated"}}}});
            close(socket);
            return;
        }
        connection->acknowledged = true;
        send(socket, {{"type", "connection_ack"}});
        send(socket, {{"type", "ka"}});
        return;
    }
    if (type == "connection_terminate") {
        close(socket);
        return;
    }
    if (!connection->acknowledged) {
        send(socket, {{"type", "connection_error"}, {"payload", {{"message", "connection_init first"}}}});
        close(socket);
        return;
    }
    const std::string id = textOf(message, "id");
    if (type == "stop") {
        if (connection->subscriptions.erase(id) > 0)
            send(socket, {{"type", "complete"}, {"id", id}});
        return;
    }
    if (type != "start" || id.empty()) {
        send(socket, {{"type", "error"}, {"id", id}, {"payload", {{"message", "Unknown message"}}}});
        return;
    }
    const Json payload = message.value("payload", Json::object());
    const auto operation = GraphqlDesk::operationOf(QString::fromStdString(textOf(payload, "query")));
    const Json variables = payload.is_object() ? payload.value("variables", Json::object()) : Json::object();
    const QString teamId = QString::fromStdString(textOf(variables, "nTeamId"));
    const QString assetId = QString::fromStdString(textOf(variables, "nId"));
    if (!operation || operation->first != QLatin1String("subscription")) {
        send(socket, {{"type", "error"}, {"id", id}, {"payload", {{"message", "Only subscriptions are served here"}}}});
        return;
    }
    if (!catalogue_.isTeamOfUser(teamId) || textOf(variables, "nType") != "ASSET") {
        send(socket,
             {{"type", "data"},
              {"id", id},
              {"payload", GraphqlDesk::errorAnswer(QStringLiteral("You are not a member of this team"), "FORBIDDEN")}});
        return;
    }
    connection->subscriptions[id] = {teamId, assetId};
}

void SubscriptionHub::onAssetChanged(const QString& teamId, const QString& assetId, const QString& mutation)
{
    for (Connection& connection : connections_)
        for (const auto& [id, subscription] : connection.subscriptions)
            if (subscription.assetId == assetId && subscription.teamId == teamId) {
                const Json change = {{"_id", assetId.toStdString()},
                                     {"mutation", mutation.toStdString()},
                                     {"teamId", teamId.toStdString()},
                                     {"type", "ASSET"},
                                     {"subType", nullptr}};
                send(connection.socket.get(),
                     {{"type", "data"}, {"id", id}, {"payload", {{"data", {{"subscribe", change}}}}}});
            }
}

void SubscriptionHub::send(QWebSocket* socket, const Json& message)
{
    socket->sendTextMessage(QString::fromStdString(message.dump()));
}

void SubscriptionHub::close(QWebSocket* socket)
{
    socket->close(QWebSocketProtocol::CloseCodeNormal);
}

} // namespace brevalo::demo
