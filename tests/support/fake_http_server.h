#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTcpServer>
#include <QUrl>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QTcpSocket;

namespace brevalo::test {

// A small HTTP/1.1 server on 127.0.0.1 (port chosen by the system) that answers as the test says and
// keeps what it received.
class FakeHttpServer : public QObject {
    Q_OBJECT

public:
    struct Request {
        QByteArray method;
        QString path;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        // The body's size, also when it was not kept.
        qint64 bodySize = 0;

        QByteArray header(const QByteArray& name) const;
        bool hasHeader(const QByteArray& name) const;
    };

    struct Reply {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        // Never answers (for time-outs).
        bool silent = false;
        // Resets the connection instead of answering.
        bool reset = false;
        // Sends the status line, the headers and this many bytes of the body, then resets the connection.
        std::optional<qint64> cutAfter;
        // Answers once this holds (checked every few milliseconds while events run).
        std::function<bool()> heldUntil;
        // Sends the body one byte at a time at this interval (real time), as a stalled peer does.
        std::optional<int> trickleMs;

        static Reply json(int status, const QByteArray& body)
        {
            return of(status, "application/json; charset=utf-8", body);
        }
        static Reply text(int status, const QByteArray& body) { return of(status, "text/plain; charset=utf-8", body); }
        static Reply of(int status, const QByteArray& type, const QByteArray& body)
        {
            Reply reply;
            reply.status = status;
            reply.headers = {{"Content-Type", type}};
            reply.body = body;
            return reply;
        }
    };

    using Handler = std::function<Reply(const Request&)>;

    explicit FakeHttpServer(Handler handler = {});
    ~FakeHttpServer() override;

    void setHandler(Handler handler) { handler_ = std::move(handler); }
    // Bodies larger than this are counted but not kept.
    void setKeepBodiesUpTo(qint64 bytes) { keepLimit_ = bytes; }

    QUrl url(const QString& path = QStringLiteral("/")) const;
    const std::vector<Request>& requests() const { return requests_; }
    // Forgets what was received, for long runs that would otherwise measure the fake's own memory.
    void clearRequests() { requests_.clear(); }

private:
    struct Connection {
        QByteArray buffer;
        bool headersDone = false;
        qint64 expected = 0;
        Request current;
    };

    void onReadyRead(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Request& request);
    void send(QTcpSocket* socket, const Reply& reply);

    QTcpServer server_;
    Handler handler_;
    qint64 keepLimit_ = 16 * 1024 * 1024;
    std::map<QTcpSocket*, Connection> connections_;
    std::vector<Request> requests_;
};

} // namespace brevalo::test
