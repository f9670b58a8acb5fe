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
// resets the connection: both are faults the service can play on purpose.
struct HttpReply {
    enum class Kind { Answer, Hang, Drop };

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
};

// The error body of the token endpoint and the service's REST answers: {"status", "error", "description"}.
HttpReply errorReply(int status, const char* error, const QString& description);

// An HTTP server on 127.0.0.1 that hands every request to one function, so that routing, hung answers and
// dropped connections stay in the service's hands rather than in a router's.
class HttpEndpoint : public QAbstractHttpServer {
    Q_OBJECT

public:
    using Handler = std::function<HttpReply(const QHttpServerRequest&)>;

    explicit HttpEndpoint(Handler handler, QObject* parent = nullptr);

    // Port 0 lets the system choose; returns the port, or 0 when it cannot listen.
    quint16 listenLocal(quint16 port);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    Handler handler_;
};

} // namespace brevalo::demo
