#include "support/fake_http_server.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace brevalo::test {

QByteArray FakeHttpServer::Request::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

bool FakeHttpServer::Request::hasHeader(const QByteArray& name) const
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

FakeHttpServer::FakeHttpServer(Handler handler) : handler_(std::move(handler))
{
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            connections_[socket] = Connection();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                connections_.erase(socket);
                socket->deleteLater();
            });
        }
    });
}

FakeHttpServer::~FakeHttpServer()
{
    for (auto& [socket, connection] : connections_) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

QUrl FakeHttpServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
}

void FakeHttpServer::onReadyRead(QTcpSocket* socket)
{
    Connection& connection = connections_[socket];
    connection.buffer += socket->readAll();
    while (true) {
        if (!connection.headersDone) {
            const qsizetype end = connection.buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QList<QByteArray> lines = connection.buffer.left(end).split('\n');
            connection.buffer.remove(0, end + 4);
            connection.current = Request();
            const QList<QByteArray> requestLine = lines.front().trimmed().split(' ');
            connection.current.method = requestLine.value(0);
            connection.current.path = QString::fromLatin1(requestLine.value(1));
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const QByteArray line = lines[i].trimmed();
                const qsizetype colon = line.indexOf(':');
                if (colon > 0)
                    connection.current.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
            }
            connection.expected = connection.current.header("Content-Length").toLongLong();
            connection.headersDone = true;
        }
        // The body arrives in pieces; a large one is only counted.
        const qint64 take = qMin<qint64>(connection.expected - connection.current.bodySize, connection.buffer.size());
        if (connection.current.bodySize + take <= keepLimit_)
            connection.current.body += connection.buffer.left(take);
        connection.current.bodySize += take;
        connection.buffer.remove(0, take);
        if (connection.current.bodySize < connection.expected)
            return;
        connection.headersDone = false;
        requests_.push_back(connection.current);
        answer(socket, connection.current);
        if (connection.buffer.isEmpty())
            return;
    }
}

void FakeHttpServer::answer(QTcpSocket* socket, const Request& request)
{
    send(socket, handler_ ? handler_(request) : Reply::json(200, "{}"));
}

void FakeHttpServer::send(QTcpSocket* socket, const Reply& reply)
{
    if (reply.silent)
        return;
    if (reply.reset) {
        // Later, not here: the reading that called us still uses the connection's state.
        QTimer::singleShot(0, socket, [socket] { socket->abort(); });
        return;
    }
    if (reply.heldUntil && !reply.heldUntil()) {
        QTimer::singleShot(5, this, [this, held = QPointer<QTcpSocket>(socket), reply] {
            if (held && held->state() == QAbstractSocket::ConnectedState)
                send(held, reply);
        });
        return;
    }
    QByteArray response = "HTTP/1.1 " + QByteArray::number(reply.status) + " Status\r\n";
    for (const auto& [name, value] : reply.headers)
        response += name + ": " + value + "\r\n";
    response += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n";
    if (reply.cutAfter) {
        socket->write(response + reply.body.left(*reply.cutAfter));
        socket->flush();
        // Resetting after the bytes are out, so the client sees the answer begin and break off.
        QTimer::singleShot(20, socket, [socket] { socket->abort(); });
        return;
    }
    if (reply.trickleMs) {
        socket->write(response);
        auto* timer = new QTimer(socket);
        auto sent = std::make_shared<qsizetype>(0);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, body = reply.body, sent] {
            if (*sent < body.size())
                socket->write(body.mid((*sent)++, 1));
        });
        timer->start(*reply.trickleMs);
        return;
    }
    socket->write(response + reply.body);
}

} // namespace brevalo::test
