#include "data/remote/http/http_client.h"

#include "data/remote/http/http_logger.h"
#include "data/remote/http/json_decoder.h"
#include "data/remote/http/request_body.h"
#include "utils/streams/scheduler.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

namespace brevalo {
namespace {

using Kind = HttpClientError::Kind;

std::string timeoutMessage(Kind kind, qint64 limitMs)
{
    switch (kind) {
    case Kind::ConnectTimeout:
        return "Connecting timed out [" + std::to_string(limitMs) + "ms]";
    case Kind::SendTimeout:
        return "Sending timed out [" + std::to_string(limitMs) + "ms]";
    default:
        return "Receiving data timed out [" + std::to_string(limitMs) + "ms]";
    }
}

std::string tooLargeMessage(qint64 limit)
{
    return "The answer is larger than " + std::to_string(limit) + " bytes";
}

// The connection failed, or the answer did not arrive whole, as opposed to an answer with an error status
// (which Qt also reports, as a content or server error).
bool connectionFailed(QNetworkReply::NetworkError error)
{
    return (error > QNetworkReply::NoError && error <= QNetworkReply::UnknownProxyError) ||
           error == QNetworkReply::ContentReSendError || error == QNetworkReply::ProtocolFailure;
}

// Watches one reply: no answer to the connection, no progress, or the whole call taking too long each
// abort it with the kind of time-out that happened.
class Watchdog {
public:
    Watchdog(rx::Scheduler& scheduler, QNetworkReply* reply, const HttpTimeouts& timeouts)
        : scheduler_(scheduler), reply_(reply), timeouts_(timeouts)
    {
        stage_ =
            scheduler_.schedule(timeouts_.connectMs, [this] { expire(Kind::ConnectTimeout, timeouts_.connectMs); });
        if (timeouts_.totalMs)
            total_ = scheduler_.schedule(*timeouts_.totalMs, [this] {
                expire(sending_ ? Kind::SendTimeout : Kind::ReceiveTimeout, *timeouts_.totalMs);
            });
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [this](qint64 sent, qint64 total) {
            sending_ = total <= 0 || sent < total;
            progress();
        });
        QObject::connect(reply, &QNetworkReply::requestSent, reply, [this] {
            sending_ = false;
            progress();
        });
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [this] {
            sending_ = false;
            const QVariant announced = reply_ ? reply_->header(QNetworkRequest::ContentLengthHeader) : QVariant();
            if (announced.isValid() && announced.toLongLong() > timeouts_.maxAnswerBytes)
                expire(Kind::TooLarge, 0);
            else
                progress();
        });
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [this](qint64 received) {
            sending_ = false;
            if (received > timeouts_.maxAnswerBytes)
                expire(Kind::TooLarge, 0);
            else
                progress();
        });
    }
    ~Watchdog() { stop(); }

    void stop()
    {
        stage_.cancel();
        total_.cancel();
    }
    const std::optional<Kind>& expired() const { return expired_; }
    qint64 limitMs() const { return limitMs_; }

private:
    void progress()
    {
        if (expired_)
            return;
        stage_.cancel();
        stage_ = scheduler_.schedule(timeouts_.transferMs, [this] {
            expire(sending_ ? Kind::SendTimeout : Kind::ReceiveTimeout, timeouts_.transferMs);
        });
    }

    void expire(Kind kind, qint64 limitMs)
    {
        if (expired_ || !reply_)
            return;
        expired_ = kind;
        limitMs_ = limitMs;
        stop();
        reply_->abort();
    }

    rx::Scheduler& scheduler_;
    QPointer<QNetworkReply> reply_;
    HttpTimeouts timeouts_;
    rx::Subscription stage_;
    rx::Subscription total_;
    bool sending_ = true;
    std::optional<Kind> expired_;
    qint64 limitMs_ = 0;
};

} // namespace

struct HttpClient::Call {
    Call(QString p, Headers h, QString d) : path(std::move(p)), headers(std::move(h)), description(std::move(d)) {}

    QString path;
    Headers headers;
    QString description;
    std::unique_ptr<RequestBody> body;
};

HttpClient::HttpClient(QString name, QUrl baseUrl, std::shared_ptr<QNetworkAccessManager> network,
                       std::shared_ptr<HttpLogger> logger, rx::Scheduler& scheduler, HttpTimeouts timeouts)
    : name_(std::move(name)), baseUrl_(std::move(baseUrl)), network_(std::move(network)), logger_(std::move(logger)),
      scheduler_(scheduler), timeouts_(timeouts)
{}

HttpClient::~HttpClient() = default;

void HttpClient::setDefaultHeader(const QByteArray& name, const QByteArray& value)
{
    for (auto& header : defaultHeaders_)
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return;
        }
    defaultHeaders_.append({name, value});
}

QCoro::Task<HttpResponse> HttpClient::post(QString path, QByteArray body, Headers headers, QString bodyDescription)
{
    auto pending = post(std::move(path), std::make_unique<RequestBody>(std::move(body)), std::move(headers),
                        std::move(bodyDescription));
    co_return co_await pending;
}

QCoro::Task<HttpResponse> HttpClient::post(QString path, std::unique_ptr<RequestBody> body, Headers headers,
                                           QString bodyDescription)
{
    auto call = std::make_shared<Call>(std::move(path), std::move(headers), std::move(bodyDescription));
    call->body = std::move(body);
    auto pending = run(call);
    co_return co_await pending;
}

QCoro::Task<HttpResponse> HttpClient::run(std::shared_ptr<Call> call)
{
    // Paths are relative to the base address ("oauth/token" under "https://host/app/").
    QString relative = call->path;
    while (relative.startsWith(u'/'))
        relative.remove(0, 1);
    const QUrl url = baseUrl_.resolved(QUrl(relative));
    QNetworkRequest request(url);
    Headers sent = defaultHeaders_;
    for (const auto& [name, value] : call->headers) {
        sent.removeIf([&](const auto& header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; });
        sent.append({name, value});
    }
    for (const auto& [name, value] : sent)
        request.setRawHeader(name, value);
    // Sent as it is read, never buffered by Qt: Qt's own copy would let it re-send the request.
    request.setHeader(QNetworkRequest::ContentLengthHeader, call->body->size());
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    logger_->request(name_, "POST", url.toString(), sent, call->description);

    QNetworkReply* reply = network_->post(request, call->body.get());
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owned(reply,
                                                                         [](QNetworkReply* r) { r->deleteLater(); });
    // Qt reads the body until the reply is gone, which may be after this call has returned.
    call->body.release()->setParent(reply);
    Watchdog watchdog(scheduler_, reply, timeouts_);
    auto finished = qCoro(reply).waitForFinished();
    co_await finished;
    watchdog.stop();

    if (watchdog.expired()) {
        const std::string message = *watchdog.expired() == Kind::TooLarge
                                        ? tooLargeMessage(timeouts_.maxAnswerBytes)
                                        : timeoutMessage(*watchdog.expired(), watchdog.limitMs());
        logger_->failure(name_, url.toString(), QString::fromStdString(message));
        throw HttpClientError(*watchdog.expired(), message);
    }

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || connectionFailed(reply->error())) {
        const std::string message = reply->errorString().toStdString();
        logger_->failure(name_, url.toString(), reply->errorString());
        throw HttpClientError(reply->error() == QNetworkReply::OperationCanceledError ? Kind::Cancel : Kind::Other,
                              message);
    }

    HttpResponse response;
    response.statusCode = status.toInt();
    response.headers = reply->rawHeaderPairs();
    // The watchdog stops a long answer as it arrives; what the last read brought may still overshoot.
    const QByteArray bytes = reply->read(timeouts_.maxAnswerBytes + 1);
    if (bytes.size() > timeouts_.maxAnswerBytes) {
        const std::string message = tooLargeMessage(timeouts_.maxAnswerBytes);
        logger_->failure(name_, url.toString(), QString::fromStdString(message));
        throw HttpClientError(Kind::TooLarge, message);
    }
    auto decoding = decodeAnswerBodyOffThread(response.headers, bytes);
    response.body = co_await decoding;
    logger_->response(name_, url.toString(), response);
    if (response.statusCode < 200 || response.statusCode > 299)
        throw HttpClientError(Kind::BadResponse, "Http status error [" + std::to_string(response.statusCode) + "]",
                              response);
    co_return response;
}

} // namespace brevalo
