#include "http_endpoint.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpSocket>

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

HttpReply errorReply(int status, const char* error, const QString& description)
{
    return HttpReply::json(status, {{"status", status}, {"error", error}, {"description", description.toStdString()}});
}

HttpEndpoint::HttpEndpoint(Handler handler, QObject* parent) : QAbstractHttpServer(parent), handler_(std::move(handler))
{}

quint16 HttpEndpoint::listenLocal(quint16 port)
{
    return listen(QHostAddress::LocalHost, port);
}

bool HttpEndpoint::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const HttpReply reply = handler_(request);
    switch (reply.kind) {
    case HttpReply::Kind::Hang:
        return true;
    case HttpReply::Kind::Drop:
        socket->abort();
        return true;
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
