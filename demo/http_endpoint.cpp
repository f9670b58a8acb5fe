#include "http_endpoint.h"

#include "data/models/record/json_text.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpSocket>
#include <QTimer>

namespace brevalo::demo {

HttpReply HttpReply::json(int status, const QByteArray& body)
{
    return of(status, "application/json; charset=utf-8", body);
}

HttpReply HttpReply::json(int status, const nlohmann::ordered_json& body)
{
    return json(status, QByteArray::fromStdString(body.dump()));
}

HttpReply HttpReply::of(int status, const QByteArray& contentType, const QByteArray& body)
{
    HttpReply reply;
    reply.status = status;
    reply.contentType = contentType;
    reply.body = body;
    return reply;
}

HttpReply HttpReply::hang()
{
    HttpReply reply;
    reply.kind = Kind::Hang;
    return reply;
}

HttpReply HttpReply::drop()
{
    HttpReply reply;
    reply.kind = Kind::Drop;
    return reply;
}

nlohmann::ordered_json parseRequestJson(const QByteArray& text)
{
    // The service's own documents are never nested deeper than this.
    constexpr int maxDepth = 32;
    return brevalo::parseJsonText(text, nullptr, {.depth = maxDepth});
}

bool isLoopbackHost(const QByteArray& host)
{
    QByteArray name = host.trimmed().toLower();
    // "name:port", "[::1]:port"
    const qsizetype colon = name.lastIndexOf(':');
    if (colon > name.lastIndexOf(']'))
        name.truncate(colon);
    return name == "127.0.0.1" || name == "localhost" || name == "[::1]";
}

HttpReply HttpReply::trickle(int status, const QByteArray& body)
{
    HttpReply reply = json(status, body);
    reply.kind = Kind::Trickle;
    return reply;
}

HttpReply errorReply(int status, const char* error, const QString& description)
{
    return HttpReply::json(status, {{"status", status}, {"error", error}, {"description", description.toStdString()}});
}

HttpEndpoint::HttpEndpoint(Handler handler, qint64 maxBodyBytes, QObject* parent)
    : QAbstractHttpServer(parent), handler_(std::move(handler)), maxBodyBytes_(maxBodyBytes)
{}

quint16 HttpEndpoint::listenLocal(quint16 port)
{
    return listen(QHostAddress::LocalHost, port);
}

bool HttpEndpoint::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    // Qt 6.4's server has read the body by now; refusing it still keeps it out of every handler.
    const HttpReply reply =
        !isLoopbackHost(request.value("Host"))
            ? errorReply(421, "misdirected_request", QStringLiteral("This service answers on 127.0.0.1 only"))
        : request.body().size() > maxBodyBytes_
            ? errorReply(413, "too_large", QStringLiteral("The request body is too large"))
            : handler_(request);
    switch (reply.kind) {
    case HttpReply::Kind::Hang:
        return true;
    case HttpReply::Kind::Drop:
        socket->abort();
        return true;
    case HttpReply::Kind::Trickle: {
        socket->write("HTTP/1.1 " + QByteArray::number(reply.status) + " OK\r\nContent-Type: " + reply.contentType +
                      "\r\nContent-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n");
        auto* timer = new QTimer(socket);
        QObject::connect(timer, &QTimer::timeout, socket,
                         [socket, timer, body = reply.body, sent = qsizetype(0)]() mutable {
                             if (sent < body.size())
                                 socket->write(body.mid(sent++, 1));
                             else
                                 timer->stop();
                         });
        timer->start(1000);
        return true;
    }
    case HttpReply::Kind::Answer:
        break;
    }
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
    if (!reply.contentType.isEmpty())
        responder.writeHeader("Content-Type", reply.contentType);
    for (const auto& [name, value] : reply.headers)
        responder.writeHeader(name, value);
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    responder.writeBody(reply.body);
    return true;
}

void HttpEndpoint::missingHandler(const QHttpServerRequest&, QTcpSocket* socket)
{
    // handleRequest answers everything; a request only gets here if that changes.
    socket->abort();
}

} // namespace brevalo::demo
