#pragma once

#include "fault_plan.h"

#include <QDir>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class QHttpServerRequest;

namespace brevalo::demo {

class AssemblyDesk;
class DemoCatalogue;
class GraphqlDesk;
class HttpEndpoint;
class OAuthDesk;
class SubscriptionHub;
class UploadSigner;
struct HttpReply;

// The whole demo service: the web app's port (token endpoint, GraphQL over HTTP and WebSocket, the demo
// page and its small API) and the upload service's port, both on 127.0.0.1.
class DemoService : public QObject {
    Q_OBJECT

public:
    struct Settings {
        quint16 port = 0;
        quint16 uploadPort = 0;
        quint16 webSocketPort = 0;
        QDir dataDir;
        qint64 accessTokenLifetimeSeconds = 3600;
        int keepAliveMs = 10'000;
        QString clientId;
        QString clientSecret;
        QString userName;
        QString password;
        FaultPlan faults;
    };

    explicit DemoService(Settings settings, QObject* parent = nullptr);
    ~DemoService() override;

    // False, with the reason in error(), when a port cannot be had or the data folder not made.
    bool start();
    const QString& error() const { return error_; }

    QUrl serverUrl() const;
    QUrl graphqlUrl() const;
    QUrl graphqlWebSocketUrl() const;
    QUrl uploadUrl() const;

    DemoCatalogue& catalogue() { return *catalogue_; }
    OAuthDesk& oauth() { return *oauth_; }
    SubscriptionHub& subscriptions() { return *hub_; }

private:
    HttpReply serveMain(const QHttpServerRequest& request);
    HttpReply servePage(const QHttpServerRequest& request);
    HttpReply changeAsset(const QString& id, const QHttpServerRequest& request);
    HttpReply serveUpload(const QHttpServerRequest& request);
    // The planned fault for this request on the upload path, if it is its turn and answers in its stead.
    std::optional<HttpReply> injectFault(bool graphql);
    void noteUploadOptionsRequest();

    Settings settings_;
    QString error_;
    quint16 port_ = 0;
    quint16 uploadPort_ = 0;
    quint16 webSocketPort_ = 0;
    bool refreshRefusalPending_ = false;
    int uploadOptionsRequests_ = 0;
    QElapsedTimer sinceUploadOptions_;
    qint64 longestUploadOptionsGapMs_ = 0;
    std::unique_ptr<DemoCatalogue> catalogue_;
    std::unique_ptr<OAuthDesk> oauth_;
    std::unique_ptr<UploadSigner> signer_;
    std::unique_ptr<GraphqlDesk> graphql_;
    std::unique_ptr<AssemblyDesk> assemblies_;
    std::unique_ptr<SubscriptionHub> hub_;
    std::unique_ptr<HttpEndpoint> main_;
    std::unique_ptr<HttpEndpoint> upload_;
};

} // namespace brevalo::demo
