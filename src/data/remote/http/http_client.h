#pragma once

#include "data/remote/http/http_client_error.h"
#include "data/remote/http/http_response.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace brevalo {

class HttpLogger;
class RequestBody;
namespace rx {
class Scheduler;
}

// Limits of one call. A call that never answers must not hold up its caller for good (the token lock and
// the capture schedule wait for it), so every call has them: an answer that trickles in a byte at a time
// keeps the transfer time-out at bay but not the total one.
struct HttpTimeouts {
    qint64 connectMs = 30000;
    // Without any progress, sending or receiving.
    qint64 transferMs = 60000;
    // The whole call.
    std::optional<qint64> totalMs = 120000;
    // The answer's body; a longer one fails the call (Kind::TooLarge) as soon as it is announced or read.
    qint64 maxAnswerBytes = 4 * 1024 * 1024;
};

// One HTTP client: a base address, default headers, the shared network manager (which honours the
// system's proxy settings; TLS certificates are always verified), the logger and JSON answers decoded
// off the UI thread. A non-2xx answer fails with HttpClientError::Kind::BadResponse.
class HttpClient {
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    HttpClient(QString name, QUrl baseUrl, std::shared_ptr<QNetworkAccessManager> network,
               std::shared_ptr<HttpLogger> logger, rx::Scheduler& scheduler, HttpTimeouts timeouts = {});
    ~HttpClient();

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void setDefaultHeader(const QByteArray& name, const QByteArray& value);
    const Headers& defaultHeaders() const { return defaultHeaders_; }
    const QUrl& baseUrl() const { return baseUrl_; }

    // bodyDescription is what the logger writes for the body. A POST is sent once: a connection reset or
    // an answer cut short is a network failure (Kind::Other), never a silent second request.
    QCoro::Task<HttpResponse> post(QString path, QByteArray body, Headers headers, QString bodyDescription);
    // The body streams from its parts (a file part is never read whole into memory).
    QCoro::Task<HttpResponse> post(QString path, std::unique_ptr<RequestBody> body, Headers headers,
                                   QString bodyDescription);

private:
    struct Call;
    QCoro::Task<HttpResponse> run(std::shared_ptr<Call> call);

    QString name_;
    QUrl baseUrl_;
    std::shared_ptr<QNetworkAccessManager> network_;
    std::shared_ptr<HttpLogger> logger_;
    rx::Scheduler& scheduler_;
    HttpTimeouts timeouts_;
    Headers defaultHeaders_;
};

} // namespace brevalo
