#include "data/remote/http/http_logger.h"

#include "data/models/record/json_text.h"
#include "utils/log_file.h"
#include "utils/secret_masker.h"
#include "utils/standard_output.h"

#include <QUrlQuery>

namespace brevalo {
namespace {

const QString mask = QStringLiteral("***");

QString bodyText(const HttpBody& body)
{
    if (const auto* json = std::get_if<Json>(&body))
        return QString::fromStdString(HttpLogger::maskedJson(*json).dump());
    if (const auto* text = std::get_if<QString>(&body))
        return HttpLogger::describeJson(text->toUtf8());
    return QString();
}

} // namespace

HttpLogger::HttpLogger(Output output) : output_(std::move(output))
{
    if (!output_)
        output_ = [](const QString& masked) {
            // Always in the log file; on standard output too unless that is quiet.
            printLine("brevalo.net.http", masked);
            if (!standardOutputQuiet())
                LogFile::mirror("brevalo.net.http", masked);
        };
    // Whatever the output, its lines pass the program's masker, once, after this logger's own masking.
    output_ = [output = std::move(output_)](const QString& line) { output(maskSecrets(line)); };
}

void HttpLogger::request(const QString& client, const QByteArray& method, const QString& url, const Headers& headers,
                         const QString& bodyDescription)
{
    output_(client + QStringLiteral(" *** Request *** ") + QString::fromLatin1(method) + u' ' + url +
            QStringLiteral(" headers: ") + maskedHeaders(headers) + QStringLiteral(" data: ") + bodyDescription);
}

void HttpLogger::response(const QString& client, const QString& url, const HttpResponse& response)
{
    output_(client + QStringLiteral(" *** Response *** ") + url + QStringLiteral(" statusCode: ") +
            QString::number(response.statusCode) + QStringLiteral(" headers: ") + maskedHeaders(response.headers) +
            QStringLiteral(" data: ") + bodyText(response.body));
}

void HttpLogger::failure(const QString& client, const QString& url, const QString& error)
{
    output_(client + QStringLiteral(" *** Error *** ") + url + u' ' + error);
}

QString HttpLogger::describeForm(const QByteArray& formBody)
{
    QUrlQuery query(QString::fromUtf8(formBody));
    QStringList fields;
    const auto items = query.queryItems(QUrl::FullyDecoded);
    for (const auto& [key, value] : items)
        fields << key + u'=' + (isSecretName(key) ? mask : value);
    return fields.join(u'&');
}

QString HttpLogger::describeJson(const QByteArray& jsonBody)
{
    const Json json = parseJsonText(jsonBody);
    if (json.is_discarded())
        return QStringLiteral("<%1 bytes>").arg(jsonBody.size());
    return QString::fromStdString(maskedJson(json).dump());
}

QString HttpLogger::maskedHeaders(const Headers& headers)
{
    QStringList lines;
    for (const auto& [name, value] : headers)
        lines << QString::fromLatin1(name) + QStringLiteral(": ") +
                     (isSecretName(QString::fromLatin1(name)) ? mask : QString::fromLatin1(value));
    return u'{' + lines.join(QStringLiteral(", ")) + u'}';
}

Json HttpLogger::maskedJson(Json json)
{
    if (json.is_object()) {
        for (auto it = json.begin(); it != json.end(); ++it) {
            if (isSecretName(QString::fromStdString(it.key())))
                it.value() = mask.toStdString();
            else
                it.value() = maskedJson(it.value());
        }
    } else if (json.is_array()) {
        for (auto& element : json)
            element = maskedJson(element);
    }
    return json;
}

} // namespace brevalo
