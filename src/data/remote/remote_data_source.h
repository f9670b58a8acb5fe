#pragma once

#include "data/models/token.h"
#include "data/models/upload_options.h"
#include "data/models/upload_response.h"
#include "data/remote/restapi/token_request.h"

#include <QCoro/QCoroTask>

namespace brevalo {

// The plain-HTTP operations of the service: the token endpoint and the capture upload. Every failure is
// one of the remote family.
class RemoteDataSource {
public:
    virtual ~RemoteDataSource() = default;

    // A sign-in or a renewal at the token endpoint.
    virtual QCoro::Task<Token> requestToken(TokenRequest request) = 0;
    // options: the upload options of the service, passed on without being interpreted.
    virtual QCoro::Task<UploadResponse> uploadFile(QString filePath, QString fileName, UploadOptions options) = 0;
};

} // namespace brevalo
