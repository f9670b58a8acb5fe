#pragma once

#include "data/remote/http/http_client.h"
#include "data/remote/http/http_logger.h"
#include "data/remote/restapi/rest_api_service.h"
#include "support/await.h"
#include "support/fake_http_server.h"
#include "utils/streams/virtual_scheduler.h"

#include <QNetworkAccessManager>

namespace brevalo::test {

inline const char* const tokenAnswer = R"({"access_token":"fresh-access","token_type":"bearer","expires_in":3600,)"
                                       R"("expires_at":"2026-12-16T10:00:00Z","refresh_token":"fresh-refresh",)"
                                       R"("refresh_token_expires_in":7200,"refresh_token_expires_at":"later"})";

// The plain-HTTP side against a fake server, with time-outs on virtual time and the log collected.
struct RemoteFixture {
    FakeHttpServer server;
    rx::VirtualScheduler time;
    std::shared_ptr<QNetworkAccessManager> network = std::make_shared<QNetworkAccessManager>();
    QStringList log;
    std::shared_ptr<HttpLogger> logger = std::make_shared<HttpLogger>([this](const QString& line) { log << line; });
    std::shared_ptr<HttpClient> authentication = std::make_shared<HttpClient>(
        QStringLiteral("HttpUnauthenticated"), server.url(QStringLiteral("/app/")), network, logger, time);
    std::shared_ptr<HttpClient> upload =
        std::make_shared<HttpClient>(QStringLiteral("HttpUpload"), server.url(QStringLiteral("/")), network, logger,
                                     time, HttpTimeouts{30000, 60000, 600000});
    RestApiService service{authentication, upload,
                           ClientCredentials(QStringLiteral("brevalo-client-17"),
                                             QStringLiteral("s3cr3t_s3cr3t-s3cr3t_s3cr3t-s3cr3t_s3cr3t-x"))};

    template <class T> T awaitLong(QCoro::Task<T> task) { return await(std::move(task), 15000); }
};

} // namespace brevalo::test
