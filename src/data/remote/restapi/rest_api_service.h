#pragma once

#include "data/remote/client_credentials.h"
#include "data/remote/remote_data_source.h"
#include "utils/time_uuid.h"

#include <memory>

namespace brevalo {

class HttpClient;

// The token endpoint ("/oauth/token" with HTTP Basic client authentication) on the unauthenticated
// client, and the capture upload ("/assemblies") on the upload client.
class RestApiService : public RemoteDataSource {
public:
    RestApiService(std::shared_ptr<HttpClient> authentication, std::shared_ptr<HttpClient> upload,
                   ClientCredentials credentials);

    QCoro::Task<Token> requestToken(TokenRequest request) override;
    QCoro::Task<UploadResponse> uploadFile(QString filePath, QString fileName, UploadOptions options) override;

private:
    std::shared_ptr<HttpClient> authentication_;
    std::shared_ptr<HttpClient> upload_;
    ClientCredentials credentials_;
    TimeUuid fileIds_;
};

} // namespace brevalo
