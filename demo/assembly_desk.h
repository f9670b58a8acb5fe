#pragma once

#include "http_endpoint.h"

#include <QDir>

class QHttpServerRequest;

namespace brevalo::demo {

class DemoCatalogue;
class UploadSigner;

// The upload service's "/assemblies": checks the form and its signature, decodes the PNG and keeps the
// newest few per asset under the data folder, then answers as an upload service does.
class AssemblyDesk {
public:
    static constexpr qint64 kMaxBody = 64 * 1024 * 1024;
    static constexpr int kKeptPerAsset = 3;

    AssemblyDesk(DemoCatalogue& catalogue, const UploadSigner& signer, QDir uploads);

    HttpReply handle(const QHttpServerRequest& request);

private:
    DemoCatalogue& catalogue_;
    const UploadSigner& signer_;
    QDir uploads_;
};

} // namespace brevalo::demo
