#include "assembly_desk.h"

#include "demo_catalogue.h"
#include "multipart_form.h"
#include "upload_signer.h"

#include <QDateTime>
#include <QHttpServerRequest>
#include <QImage>
#include <QSaveFile>
#include <QUuid>

namespace brevalo::demo {

AssemblyDesk::AssemblyDesk(DemoCatalogue& catalogue, const UploadSigner& signer, QDir uploads)
    : catalogue_(catalogue), signer_(signer), uploads_(std::move(uploads))
{}

HttpReply AssemblyDesk::handle(const QHttpServerRequest& request)
{
    if (request.url().path() != QLatin1String("/assemblies"))
        return errorReply(404, "NOT_FOUND", QStringLiteral("No such route"));
    if (request.method() != QHttpServerRequest::Method::Post)
        return errorReply(405, "METHOD_NOT_ALLOWED", QStringLiteral("Assemblies are created with POST"));
    if (request.body().size() > kMaxBody)
        return errorReply(413, "FILE_TOO_LARGE", QStringLiteral("The upload is larger than 64 MiB"));
    const QByteArray contentType = request.value("Content-Type");
    if (!contentType.toLower().startsWith("multipart/form-data"))
        return errorReply(415, "BAD_CONTENT_TYPE", QStringLiteral("Assemblies take multipart/form-data"));
    const auto form = MultipartForm::parse(contentType, request.body());
    if (!form)
        return errorReply(400, "BAD_FORM", QStringLiteral("The multipart body cannot be read"));

    for (const char* name : {"params", "signature", "name", "fileID", "file"})
        if (!form->part(QString::fromLatin1(name)))
            return errorReply(400, "MISSING_FIELD", QStringLiteral("The form has no \"%1\"").arg(QLatin1String(name)));
    const auto verdict =
        signer_.verify(form->part(QStringLiteral("params"))->data, form->part(QStringLiteral("signature"))->data);
    if (!verdict.assetId)
        return errorReply(403, "INVALID_SIGNATURE", verdict.refusal);
    const auto* assetField = form->part(QStringLiteral("fields[assetId]"));
    if (assetField && QString::fromUtf8(assetField->data) != *verdict.assetId)
        return errorReply(400, "FIELD_MISMATCH", QStringLiteral("fields[assetId] differs from the signed params"));
    const auto asset = catalogue_.asset(*verdict.assetId);
    if (!asset)
        return errorReply(404, "ASSET_NOT_FOUND", QStringLiteral("The asset no longer exists"));

    const MultipartForm::Part& file = *form->part(QStringLiteral("file"));
    const QImage image = QImage::fromData(file.data, "PNG");
    if (!file.data.startsWith("\x89PNG\r\n\x1a\n") || image.isNull())
        return errorReply(400, "FILE_NOT_PNG", QStringLiteral("The file is not a PNG image"));

    // The asset id comes from params that this service signed and names an asset it holds: a safe folder name.
    if (!uploads_.mkpath(asset->id))
        return errorReply(500, "STORAGE_FAILED", QStringLiteral("Cannot create the upload folder"));
    QDir folder(uploads_.filePath(asset->id));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString fileName = QStringLiteral("%1.png").arg(now.toMSecsSinceEpoch());
    QSaveFile out(folder.filePath(fileName));
    if (!out.open(QIODevice::WriteOnly) || out.write(file.data) != file.data.size() || !out.commit())
        return errorReply(500, "STORAGE_FAILED", QStringLiteral("Cannot keep the upload"));
    const QStringList kept = folder.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name | QDir::Reversed);
    for (qsizetype i = kKeptPerAsset; i < kept.size(); ++i)
        folder.remove(kept[i]);

    catalogue_.recordUpload({asset->id, now, image.width(), image.height(), file.data.size(),
                             file.fileName.value_or(QString::fromUtf8(form->part(QStringLiteral("name"))->data)),
                             folder.filePath(fileName), 0});

    const QByteArray assemblyId = QUuid::createUuid().toByteArray(QUuid::Id128);
    const nlohmann::ordered_json answer = {
        {"ok", "ASSEMBLY_COMPLETED"},
        {"message", "The Assembly was successfully completed."},
        {"assembly_id", assemblyId.toStdString()},
        {"http_code", 200},
        {"bytes_received", file.data.size()},
    };
    return HttpReply::json(200, answer);
}

} // namespace brevalo::demo
