#include "data/remote/graphql/graphql_web_socket_link.h"

#include "data/remote/graphql/graphql_ws_message.h"
#include "utils/log_categories.h"
#include "utils/secret_masker.h"
#include "utils/streams/scheduler.h"

#include <QWebSocket>
#include <QWebSocketHandshakeOptions>

namespace brevalo {
namespace {

void deleteSocket(QWebSocket* socket)
{
    if (socket)
        socket->deleteLater();
}

} // namespace

GraphqlWebSocketLink::GraphqlWebSocketLink(QUrl endpoint, Authorization authorization,
                                           rx::Stream<std::optional<Token>> tokens, rx::Scheduler& scheduler)
    : GraphqlWebSocketLink(std::move(endpoint), std::move(authorization), std::move(tokens), scheduler, Timing())
{}

GraphqlWebSocketLink::GraphqlWebSocketLink(QUrl endpoint, Authorization authorization,
                                           rx::Stream<std::optional<Token>> tokens, rx::Scheduler& scheduler,
                                           Timing timing, Renewal renewal)
    : endpoint_(std::move(endpoint)), authorization_(std::move(authorization)), renewal_(std::move(renewal)),
      scheduler_(scheduler), timing_(timing), socket_(nullptr, deleteSocket)
{
    const QPointer<GraphqlWebSocketLink> self(this);
    tokenFollowing_ = tokens.listen([self](const std::optional<Token>& token) {
        if (self)
            self->onToken(token);
    });
}

GraphqlWebSocketLink::~GraphqlWebSocketLink()
{
    tokenFollowing_.cancel();
    close(true);
}

bool GraphqlWebSocketLink::isConnected() const
{
    return socket_ && acknowledged_;
}

void GraphqlWebSocketLink::onToken(const std::optional<Token>& token)
{
    tokenStored_ = token.has_value();
    // The running subscriptions belonged to the previous connection; their owners subscribe again.
    close(true);
    if (tokenStored_)
        open();
    qCDebug(lcGraphql) << "GraphqlModule::webSocket token change";
}

void GraphqlWebSocketLink::open(bool renew)
{
    reconnectTimer_.cancel();
    connecting_ = true;
    const int generation = ++generation_;
    const QPointer<GraphqlWebSocketLink> self(this);
    connectWithPayload(generation, renew)
        .then([] {},
              [self, generation](const std::exception& error) {
                  qCDebug(lcGraphql) << "WebSocket connection failed:" << error.what();
                  if (self)
                      self->onLost(generation);
              });
}

QCoro::Task<> GraphqlWebSocketLink::connectWithPayload(int generation, bool renew)
{
    const QPointer<GraphqlWebSocketLink> self(this);
    const Authorization authorization = authorization_;
    const Renewal renewal = renewal_;
    const QString refused = connectionValue_;
    QString value;
    try {
        if (renew)
            value = co_await renewal(refused);
        else
            value = co_await authorization();
    } catch (const std::exception& error) {
        // No value for now (no network, a renewal that failed): tried again after the pause. A refused
        // renewal signs out instead, and the token's removal closes the link.
        qCDebug(lcGraphql) << "no connection payload:" << error.what();
        if (self)
            self->onLost(generation);
        co_return;
    }
    if (!self || generation != self->generation_)
        co_return;
    qCDebug(lcGraphql) << "GraphqlModule::webSocket::initialPayload";

    auto* socket = new QWebSocket();
    socket->setMaxAllowedIncomingMessageSize(quint64(kMaxMessageBytes));
    socket->setMaxAllowedIncomingFrameSize(quint64(kMaxMessageBytes));
    socket_.reset(socket);
    connectionValue_ = value;
    acknowledged_ = false;
    keepAlives_ = 0;
    connect(socket, &QWebSocket::connected, this, [this, generation, value] {
        if (generation != generation_)
            return;
        Json init = {{"type", "connection_init"}, {"payload", {{"Authorization", value.toStdString()}}}};
        send(init);
        onConnected(generation);
    });
    connect(socket, &QWebSocket::textMessageReceived, this, [this, generation](const QString& text) {
        // A listener that fails on what a frame carried costs that frame, not the connection.
        try {
            onMessage(generation, text);
        } catch (const std::exception& error) {
            qCWarning(lcGraphql) << "WebSocket message dropped:" << error.what();
        }
    });
    connect(socket, &QWebSocket::disconnected, this, [this, generation] { onLost(generation); });
    connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            [this, generation](QAbstractSocket::SocketError) { onLost(generation); });
    QWebSocketHandshakeOptions options;
    options.setSubprotocols({QStringLiteral("graphql-ws")});
    socket->open(endpoint_, options);
    // A connection that never opens is lost too.
    armKeepAliveWatchdog();
}

void GraphqlWebSocketLink::onConnected(int generation)
{
    if (generation != generation_)
        return;
    connecting_ = false;
    armKeepAliveWatchdog();
}

void GraphqlWebSocketLink::armKeepAliveWatchdog()
{
    keepAliveWatchdog_.cancel();
    const QPointer<GraphqlWebSocketLink> self(this);
    const int generation = generation_;
    keepAliveWatchdog_ = scheduler_.schedule(timing_.keepAliveLimitMs, [self, generation] {
        if (!self || generation != self->generation_ || !self->socket_)
            return;
        qCDebug(lcGraphql) << "WebSocket silent for too long: connection lost";
        self->socket_->abort();
        self->onLost(generation);
    });
}

void GraphqlWebSocketLink::onMessage(int generation, const QString& text)
{
    if (generation != generation_)
        return;
    const std::optional<GraphqlWsMessage> decoded = GraphqlWsMessage::decode(text);
    if (!decoded) {
        // Masked before it is cut: a secret's value cut in half no longer looks like one.
        qCWarning(lcGraphql) << "WebSocket message not understood, dropped:" << maskSecrets(text).left(200);
        return;
    }
    const std::string& type = decoded->type;
    const QString& id = decoded->id;
    const Json& payload = decoded->payload;
    if (type == "connection_ack") {
        acknowledged_ = true;
        failedAttempts_ = 0;
        renewedForRefusal_ = false;
        for (auto& [runningId, running] : running_)
            start(runningId, running);
    } else if (type == "ka") {
        ++keepAlives_;
        armKeepAliveWatchdog();
    } else if (type == "data") {
        if (const auto found = running_.find(id); found != running_.end())
            found->second.sink.next(GraphqlResult::fromAnswer(payload));
    } else if (type == "error") {
        if (const auto found = running_.find(id); found != running_.end())
            found->second.sink.next(GraphqlResult::fromErrorPayload(payload));
    } else if (type == "complete") {
        if (const auto found = running_.find(id); found != running_.end()) {
            const auto sink = found->second.sink;
            running_.erase(found);
            sink.done();
        }
    } else if (type == "connection_error") {
        onRefused(generation);
    } else {
        qCDebug(lcGraphql) << "WebSocket message of an unknown type dropped:" << QString::fromStdString(type);
    }
}

void GraphqlWebSocketLink::onRefused(int generation)
{
    // The service refused the connection's authorization: renew it once and try again at once; refused
    // again with the renewed value, the connection waits for its pause like any lost one.
    if (renewal_ && !renewedForRefusal_) {
        qCDebug(lcGraphql) << "WebSocket connection refused by the service: renewing its authorization";
        renewedForRefusal_ = true;
        close(false);
        open(true);
        return;
    }
    qCDebug(lcGraphql) << "WebSocket connection refused by the service";
    if (socket_)
        socket_->abort();
    onLost(generation);
}

void GraphqlWebSocketLink::onLost(int generation)
{
    if (generation != generation_)
        return;
    ++generation_;
    keepAliveWatchdog_.cancel();
    acknowledged_ = false;
    connecting_ = false;
    if (socket_)
        socket_->disconnect(this);
    socket_.reset();
    for (auto& [id, running] : running_)
        running.started = false;
    if (!tokenStored_)
        return;
    // 2 s after a connection that worked; doubling while attempts fail before an acknowledgement.
    const qint64 delay =
        std::min(timing_.maxReconnectDelayMs, timing_.reconnectDelayMs << std::min(failedAttempts_, 16));
    ++failedAttempts_;
    const QPointer<GraphqlWebSocketLink> self(this);
    reconnectTimer_ = scheduler_.schedule(delay, [self] {
        if (self && self->tokenStored_ && !self->socket_)
            self->open();
    });
}

void GraphqlWebSocketLink::reconnectNow()
{
    if (!tokenStored_)
        return;
    qCDebug(lcGraphql) << "WebSocket: reconnecting now";
    close(false);
    for (auto& [id, running] : running_)
        running.started = false;
    failedAttempts_ = 0;
    open();
}

void GraphqlWebSocketLink::close(bool endSubscriptions)
{
    ++generation_;
    keepAliveWatchdog_.cancel();
    reconnectTimer_.cancel();
    connecting_ = false;
    if (socket_) {
        socket_->disconnect(this);
        if (socket_->state() == QAbstractSocket::ConnectedState) {
            send({{"type", "connection_terminate"}});
            socket_->close();
        } else {
            socket_->abort();
        }
        socket_.reset();
    }
    acknowledged_ = false;
    if (endSubscriptions) {
        auto ended = std::move(running_);
        running_.clear();
        for (auto& [id, running] : ended)
            running.sink.done();
    }
}

void GraphqlWebSocketLink::send(const Json& message)
{
    if (socket_)
        socket_->sendTextMessage(QString::fromStdString(message.dump()));
}

void GraphqlWebSocketLink::start(const QString& id, Running& running)
{
    if (running.started || !acknowledged_)
        return;
    running.started = true;
    send({{"type", "start"}, {"id", id.toStdString()}, {"payload", running.payload}});
}

void GraphqlWebSocketLink::stop(const QString& id)
{
    const auto found = running_.find(id);
    if (found == running_.end())
        return;
    const bool started = found->second.started;
    running_.erase(found);
    if (started && acknowledged_)
        send({{"type", "stop"}, {"id", id.toStdString()}});
}

rx::Stream<GraphqlResult> GraphqlWebSocketLink::subscribe(GraphqlDocument document, Json variables)
{
    const QPointer<GraphqlWebSocketLink> self(this);
    Json payload = Json::object();
    payload["operationName"] = nullptr;
    payload["variables"] = variables.is_null() ? Json::object() : variables;
    payload["query"] = document.printed().toStdString();
    return rx::Stream<GraphqlResult>([self, payload](const rx::Sink<GraphqlResult>& sink) {
        if (!self) {
            sink.done();
            return;
        }
        const QString id = QString::number(self->nextId_++);
        auto [entry, inserted] = self->running_.emplace(id, Running{payload, sink, false});
        sink.add([self, id] {
            if (self)
                self->stop(id);
        });
        if (self->acknowledged_)
            self->start(id, entry->second);
        else if (!self->socket_ && !self->connecting_)
            self->open();
    });
}

} // namespace brevalo
