#include "data/remote/restapi/rest_api_service.h"

#include "data/remote/http/http_client.h"
#include "data/remote/http/http_logger.h"
#include "data/remote/http/request_body.h"
#include "data/remote/restapi/rest_api_helper.h"
#include "data/remote/restapi/upload_form.h"
#include "data/serializers.h"

#include <QFile>
#include <QFileInfo>
#include <QUrlQuery>

namespace brevalo {
RestApiService::RestApiService(std::shared_ptr<HttpClient> authentication, std::shared_ptr<HttpClient> upload,
                               ClientCredentials credentials)
    : authentication_(std::move(authentication)), upload_(std::move(upload)), credentials_(std::move(credentials))
{}

QCoro::Task<Token> RestApiService::requestToken(TokenRequest request)
{
    const QByteArray form = request.form();
    const QString description = HttpLogger::describeForm(form);
    // Set on the client itself, again before every token call.
    authentication_->setDefaultHeader(
        "Authorization", "Basic " + (credentials_.id() + u':' + credentials_.secret()).toUtf8().toBase64());
    auto client = authentication_;
    auto call = RestApiHelper::executeMap<Token>(
        [client, form, description] {
            return client->post(QStringLiteral("/oauth/token"), form,
                                {{"Content-Type", "application/x-www-form-urlencoded;charset=utf-8"}}, description);
        },
        Token::fromJson);
    co_return co_await call;
}

QCoro::Task<UploadResponse> RestApiService::uploadFile(QString filePath, QString fileName, UploadOptions options)
{
    qCDebug(lcHttp).noquote() << QStringLiteral("RestApiService::uploadFile uploadOptions: ") +
                                     QString::fromStdString(HttpLogger::maskedJson(options.toJson()).dump());
    const QString fileId = fileIds_.next();
    auto file = std::make_unique<QFile>(filePath);
    if (!file->open(QIODevice::ReadOnly))
        throw RemoteDataSourceException(QStringLiteral("Cannot open ") + filePath + QStringLiteral(": ") +
                                        file->errorString());
    const qint64 size = QFileInfo(filePath).size();

    UploadForm form;
    if (options.params)
        form.addText(QStringLiteral("params"), QString::fromStdString(options.params->dump()));
    if (options.signature)
        form.addText(QStringLiteral("signature"), *options.signature);
    form.addEntry(QStringLiteral("fields"), options.fields);
    form.addEntry(QStringLiteral("meta"), options.meta);
    form.addText(QStringLiteral("name"), fileName);
    form.addText(QStringLiteral("fileID"), fileId);
    const QString description = form.describe(fileName, size);
    auto body = std::make_shared<UploadForm::Body>(form.build(std::move(file), fileName));

    auto client = upload_;
    auto call = RestApiHelper::executeMap<UploadResponse>(
        [client, body, description] {
            return client->post(QStringLiteral("/assemblies"), std::move(body->content),
                                {{"Content-Type", body->contentType}, {"Transloadit-Client", "Brevalo Screen Capture"}},
                                description);
        },
        UploadResponse::fromJson);
    co_return co_await call;
}

} // namespace brevalo
