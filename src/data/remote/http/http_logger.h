#pragma once

#include "data/remote/http/http_response.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

namespace brevalo {

// Writes each HTTP exchange to standard output (not to the diagnostic categories: these lines stay on).
// Credentials never appear: the value of every authorization and cookie header, the password, the tokens,
// the client secret and the upload's signature and authorization are masked, in bodies as members and
// then in the whole line by the program's masker. Binary bodies are described by their size only.
class HttpLogger {
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    using Output = std::function<void(const QString& line)>;

    // Output defaults to standard output.
    explicit HttpLogger(Output output = {});

    void request(const QString& client, const QByteArray& method, const QString& url, const Headers& headers,
                 const QString& bodyDescription);
    void response(const QString& client, const QString& url, const HttpResponse& response);
    void failure(const QString& client, const QString& url, const QString& error);

    // The body of a request as it may be logged.
    static QString describeForm(const QByteArray& formBody);
    static QString describeJson(const QByteArray& jsonBody);
    static QString maskedHeaders(const Headers& headers);
    static Json maskedJson(Json json);

private:
    Output output_;
};

} // namespace brevalo
