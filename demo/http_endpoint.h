#pragma once

#include <nlohmann/json.hpp>

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPair>

#include <functional>

namespace brevalo::demo {

// One answer of the demo service. A hung answer keeps the connection open and says nothing; a dropped one
// resets the connection; a trickled one sends its body a byte a second: faults the service can play on
// purpose.
struct HttpReply {
    enum class Kind { Answer, Hang, Drop, Trickle };

    Kind kind = Kind::Answer;
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;

    static HttpReply json(int status, const QByteArray& body);
    static HttpReply json(int status, const nlohmann::ordered_json& body);
    static HttpReply of(int status, const QByteArray& contentType, const QByteArray& body);
    static HttpReply hang();
    static HttpReply drop();
    static HttpReply trickle(int status, const QByteArray& body);
};

// Parses a request's JSON; a discarded value for malformed text and for text nested deeper than the
// service's own documents ever are (every walk of a value recurses).
nlohmann::ordered_json parseRequestJson(const QByteArray& text);

// Whether a request's Host names this machine's loopback: a page on another site that a browser reaches
// through a name resolving to 127.0.0.1 (DNS rebinding) sends its own name, and is refused.
bool isLoopbackHost(const QByteArray& host);

// The error body of the token endpoint and the service's REST answers: {"status", "error", "description"}.
HttpReply errorReply(int status, const char* error, const QString& description);

// An HTTP server on 127.0.0.1 that hands every request to one function, so that routing, hung answers and
// dropped connections stay in the service's hands rather than in a router's.
class HttpEndpoint : public QAbstractHttpServer {
    Q_OBJECT

public:
    using Handler = std::function<HttpReply(const QHttpServerRequest&)>;

    // Requests whose body is longer get 413 before the handler sees them.
    explicit HttpEndpoint(Handler handler, qint64 maxBodyBytes = 1024 * 1024, QObject* parent = nullptr);

    // Port 0 lets the system choose; returns the port, or 0 when it cannot listen.
    quint16 listenLocal(quint16 port);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    Handler handler_;
    qint64 maxBodyBytes_;
};

} // namespace brevalo::demo
