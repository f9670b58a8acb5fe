#pragma once

#include "data/models/token.h"
#include "data/models/upload_options.h"
#include "data/models/upload_response.h"

#include <QCoro/QCoroTask>

namespace brevalo {

// The plain-HTTP operations of the service: the token endpoint and the capture upload. Every failure is
// one of the remote family.
class RemoteDataSource {
public:
    virtual ~RemoteDataSource() = default;

    virtual QCoro::Task<Token> loginUser(QString username, QString password) = 0;
    virtual QCoro::Task<Token> refreshToken(QString refreshToken) = 0;
    // options: the upload options of the service, passed on without being interpreted.
    virtual QCoro::Task<UploadResponse> uploadFile(QString filePath, QString fileName, UploadOptions options) = 0;
};

} // namespace brevalo
