#pragma once

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>

#include <optional>

namespace brevalo::demo {

// Issues the signed upload options of one capture and checks them when the upload arrives. The signature
// is an HMAC over the exact JSON text of "params", so the client must send that text byte for byte; the
// keys are deliberately not in alphabetical order, as a client that re-sorts them would break the
// signature.
class UploadSigner {
public:
    UploadSigner();

    nlohmann::ordered_json optionsFor(const QString& assetId) const;

    // The asset the params name when the signature matches them and they have not expired; else the
    // reason for refusing them.
    struct Verdict {
        std::optional<QString> assetId;
        QString refusal;
    };
    Verdict verify(const QByteArray& paramsText, const QByteArray& signature) const;

private:
    QByteArray sign(const QByteArray& text) const;

    QByteArray authKey_;
    QByteArray secret_;
};

} // namespace brevalo::demo
