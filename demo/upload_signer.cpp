#include "upload_signer.h"

#include "http_endpoint.h"

#include <QDateTime>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace brevalo::demo {

namespace {

using Json = nlohmann::ordered_json;

constexpr auto kExpiryFormat = "yyyy/MM/dd HH:mm:ss+00:00";

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

} // namespace

UploadSigner::UploadSigner() : authKey_(randomBytes(16).toHex()), secret_(randomBytes(32)) {}

Json UploadSigner::optionsFor(const QString& assetId) const
{
    const QString expires = QDateTime::currentDateTimeUtc().addSecs(3600).toString(QLatin1String(kExpiryFormat));
    const Json params = {
        {"template_id", "screen-capture-to-asset"},
        {"auth", {{"key", authKey_.toStdString()}, {"expires", expires.toStdString()}}},
        {"fields", {{"assetId", assetId.toStdString()}}},
        {"steps", {{"resize", {{"use", ":original"}, {"robot", "/image/resize"}}}}},
    };
    const QByteArray text = QByteArray::fromStdString(params.dump());
    return {
        {"params", params},
        {"signature", QByteArray("sha384:" + sign(text)).toStdString()},
        {"fields", {{"assetId", assetId.toStdString()}}},
    };
}

UploadSigner::Verdict UploadSigner::verify(const QByteArray& paramsText, const QByteArray& signature) const
{
    const QByteArray expected = QByteArray("sha384:" + sign(paramsText));
    // Compared through a second keyed hash, so the time taken does not tell how much of a guess matched.
    const auto keyed = [this](const QByteArray& value) {
        return QMessageAuthenticationCode::hash(value, secret_, QCryptographicHash::Sha256);
    };
    if (signature.isEmpty() || keyed(signature) != keyed(expected))
        return {std::nullopt, QStringLiteral("Signature does not match the params")};
    const Json params = parseRequestJson(paramsText);
    const Json* expires = params.is_object() && params.contains("auth") && params["auth"].is_object()
                              ? &params["auth"]["expires"]
                              : nullptr;
    const QDateTime expiry =
        expires && expires->is_string()
            ? QDateTime::fromString(QString::fromStdString(expires->get<std::string>()), QLatin1String(kExpiryFormat))
            : QDateTime();
    if (!expiry.isValid())
        return {std::nullopt, QStringLiteral("The params carry no expiry")};
    if (QDateTime(expiry.date(), expiry.time(), Qt::UTC) < QDateTime::currentDateTimeUtc())
        return {std::nullopt, QStringLiteral("The params have expired")};
    const Json& fields = params["fields"];
    if (!fields.is_object() || !fields.contains("assetId") || !fields["assetId"].is_string())
        return {std::nullopt, QStringLiteral("The params name no asset")};
    return {QString::fromStdString(fields["assetId"].get<std::string>()), QString()};
}

QByteArray UploadSigner::sign(const QByteArray& text) const
{
    return QMessageAuthenticationCode::hash(text, secret_, QCryptographicHash::Sha384).toHex();
}

} // namespace brevalo::demo
