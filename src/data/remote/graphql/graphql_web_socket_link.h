#pragma once

#include "data/models/token.h"
#include "data/remote/graphql/graphql_document.h"
#include "data/remote/graphql/graphql_result.h"
#include "utils/streams/stream.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>

class QWebSocket;

namespace brevalo {

namespace rx {
class Scheduler;
}

// GraphQL subscriptions over a WebSocket, in the legacy subscriptions-transport-ws protocol (subprotocol
// "graphql-ws"). The connection follows the stored token: a new connection, with a fresh payload, for
// each stored token; none while no token is stored. A lost connection (also one silent for longer than
// the keep-alive limit) is reopened after a pause and its running subscriptions start again; the pause
// doubles, up to a cap, while attempts keep failing before the service acknowledges them.
//
// Every frame is read by a decoder that cannot throw or recurse without bound; a frame that is not
// understood is logged and dropped, and the connection goes on.
class GraphqlWebSocketLink : public QObject {
    Q_OBJECT

public:
    using Authorization = std::function<QCoro::Task<QString>()>;
    // A new value for one that the service refused.
    using Renewal = std::function<QCoro::Task<QString>(QString refused)>;

    struct Timing {
        qint64 reconnectDelayMs = 2000;
        qint64 maxReconnectDelayMs = 60000;
        qint64 keepAliveLimitMs = 30000;
    };

    // Far above any answer of the service: a subscription's data is one asset.
    static constexpr qint64 kMaxMessageBytes = 4 * 1024 * 1024;

    GraphqlWebSocketLink(QUrl endpoint, Authorization authorization, rx::Stream<std::optional<Token>> tokens,
                         rx::Scheduler& scheduler, Timing timing, Renewal renewal = {});
    GraphqlWebSocketLink(QUrl endpoint, Authorization authorization, rx::Stream<std::optional<Token>> tokens,
                         rx::Scheduler& scheduler);
    ~GraphqlWebSocketLink() override;

    // Results of one subscription; an operation failure arrives as a result that carries it. Ends when
    // the server completes it, or when the connection is replaced for a new token or closed at sign-out.
    rx::Stream<GraphqlResult> subscribe(GraphqlDocument document, Json variables);

    // Drops the connection and opens a new one at once, without the reconnection pause: after a wake-up
    // from sleep the old connection is most likely dead without anyone having noticed. Nothing while no
    // token is stored.
    void reconnectNow();

    bool isConnected() const;
    // Keep-alive messages received on the current connection.
    int keepAlivesReceived() const { return keepAlives_; }

private:
    struct Running {
        Json payload;
        rx::Sink<GraphqlResult> sink;
        bool started = false;
    };

    void onToken(const std::optional<Token>& token);
    void open(bool renew = false);
    QCoro::Task<> connectWithPayload(int generation, bool renew);
    void onRefused(int generation);
    void close(bool endSubscriptions);
    void onConnected(int generation);
    void onMessage(int generation, const QString& text);
    void onLost(int generation);
    void armKeepAliveWatchdog();
    void send(const Json& message);
    void start(const QString& id, Running& running);
    void stop(const QString& id);

    QUrl endpoint_;
    Authorization authorization_;
    Renewal renewal_;
    rx::Scheduler& scheduler_;
    Timing timing_;
    rx::Subscription tokenFollowing_;

    // Each connection attempt has its own generation; callbacks of an older one are ignored.
    int generation_ = 0;
    bool tokenStored_ = false;
    bool connecting_ = false;
    bool acknowledged_ = false;
    // The authorization value of the current connection, for a renewal when the service refuses it.
    QString connectionValue_;
    // Whether the current attempt already follows a refusal with a renewed value: a second refusal waits
    // for the next reconnection instead of renewing again.
    bool renewedForRefusal_ = false;
    // Attempts since the last acknowledged connection; the reconnection pause grows with them.
    int failedAttempts_ = 0;
    std::unique_ptr<QWebSocket, void (*)(QWebSocket*)> socket_;
    rx::Subscription keepAliveWatchdog_;
    rx::Subscription reconnectTimer_;
    int nextId_ = 1;
    int keepAlives_ = 0;
    std::map<QString, Running> running_;
};

} // namespace brevalo
