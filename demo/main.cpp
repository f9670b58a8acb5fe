// brevalo-demo-service: a local stand-in for the hosted service, so that the program can be run, shown and
// tested end to end without an account.
#include "demo_service.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

#include <cstdio>

namespace {

QString randomText(int length)
{
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-");
    QString text;
    for (int i = 0; i < length; ++i)
        text += alphabet[static_cast<qsizetype>(QRandomGenerator::system()->bounded(alphabet.size()))];
    return text;
}

// The demo account (password and OAuth client) is made once per data folder and kept there, owner-only, so
// that a program still signed in from an earlier run stays signed in after the service restarts. The
// client may also come from the environment, as the program reads it.
struct DemoAccount {
    QString password;
    QString clientId;
    QString clientSecret;
};

DemoAccount loadOrCreateAccount(const QDir& dataDir)
{
    const QString path = dataDir.filePath(QStringLiteral("account.json"));
    QFile file(path);
    QJsonObject stored;
    if (file.open(QIODevice::ReadOnly))
        stored = QJsonDocument::fromJson(file.readAll()).object();
    const auto value = [&stored](const char* key, int randomLength) {
        const QString text = stored.value(QLatin1String(key)).toString();
        return text.isEmpty() ? randomText(randomLength) : text;
    };
    DemoAccount account{value("password", 12), value("clientId", 17), value("clientSecret", 43)};
    QSaveFile out(path);
    if (out.open(QIODevice::WriteOnly)) {
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        out.write(QJsonDocument(QJsonObject{{QStringLiteral("password"), account.password},
                                            {QStringLiteral("clientId"), account.clientId},
                                            {QStringLiteral("clientSecret"), account.clientSecret}})
                      .toJson());
        out.commit();
    }
    if (!qEnvironmentVariableIsEmpty("BREVALO_CLIENT_ID") && !qEnvironmentVariableIsEmpty("BREVALO_CLIENT_SECRET")) {
        account.clientId = qEnvironmentVariable("BREVALO_CLIENT_ID");
        account.clientSecret = qEnvironmentVariable("BREVALO_CLIENT_SECRET");
    }
    return account;
}

// The program's settings for this service, owner-only, for scripts to source: the client secret and the
// demo password never appear on a command line.
bool writeEnvironmentFile(const QString& path, const QList<std::pair<const char*, QString>>& values)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (const auto& [name, value] : values)
        file.write(QByteArray(name) + '=' + value.toUtf8() + '\n');
    return file.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brevalo-demo-service"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A local demo of the Brevalo service, on 127.0.0.1 only."));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Port of the web app, GraphQL and the demo page (0: any)."),
                                  QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption uploadPort(QStringLiteral("upload-port"),
                                        QStringLiteral("Port of the upload service (0: any)."), QStringLiteral("port"),
                                        QStringLiteral("0"));
    const QCommandLineOption webSocketPort(QStringLiteral("websocket-port"),
                                           QStringLiteral("Port of GraphQL subscriptions over WebSocket (0: any)."),
                                           QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("Folder that keeps the uploads."),
                                     QStringLiteral("folder"),
                                     QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
    const QCommandLineOption lifetime(QStringLiteral("access-token-lifetime"),
                                      QStringLiteral("Lifetime of an access token in seconds."),
                                      QStringLiteral("seconds"), QStringLiteral("3600"));
    const QCommandLineOption keepAlive(QStringLiteral("keep-alive"),
                                       QStringLiteral("Seconds between WebSocket keep-alives."),
                                       QStringLiteral("seconds"), QStringLiteral("10"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("The demo user's name."),
                                  QStringLiteral("name"), QStringLiteral("demo@brevalo.test"));
    const QCommandLineOption envFile(
        QStringLiteral("env-file"),
        QStringLiteral("Write the program's BREVALO_* settings for this service to this file."),
        QStringLiteral("file"));
    const QCommandLineOption faults(
        QStringLiteral("faults"),
        QStringLiteral("Faults to play on the upload path, in turn: 500, 503, hang, drop, "
                       "malformed, socket-drop, refresh (comma-separated; name:n plays it at most n times)."),
        QStringLiteral("list"));
    const QCommandLineOption faultEvery(QStringLiteral("fault-every"),
                                        QStringLiteral("Every how many upload-path requests a fault is played."),
                                        QStringLiteral("n"), QStringLiteral("3"));
    parser.addOptions(
        {port, uploadPort, webSocketPort, dataDir, lifetime, keepAlive, user, envFile, faults, faultEvery});
    parser.process(app);

    const auto number = [&parser](const QCommandLineOption& option, qint64 min, qint64 max) {
        bool ok = false;
        const qint64 value = parser.value(option).toLongLong(&ok);
        if (!ok || value < min || value > max) {
            std::fprintf(stderr, "--%s must be a number from %lld to %lld\n", qPrintable(option.names().constFirst()),
                         static_cast<long long>(min), static_cast<long long>(max));
            std::exit(2);
        }
        return value;
    };

    brevalo::demo::DemoService::Settings settings;
    settings.port = static_cast<quint16>(number(port, 0, 65535));
    settings.uploadPort = static_cast<quint16>(number(uploadPort, 0, 65535));
    settings.webSocketPort = static_cast<quint16>(number(webSocketPort, 0, 65535));
    settings.dataDir = QDir(parser.value(dataDir));
    // Down to a second: the program must live with a service whose tokens are shorter than its early renewal.
    settings.accessTokenLifetimeSeconds = number(lifetime, 1, 365 * 24 * 3600);
    settings.keepAliveMs = static_cast<int>(number(keepAlive, 1, 3600) * 1000);
    settings.userName = parser.value(user);
    if (parser.isSet(faults)) {
        const auto plan =
            brevalo::demo::FaultPlan::parse(parser.value(faults), static_cast<int>(number(faultEvery, 1, 1000)));
        if (!plan) {
            std::fprintf(stderr, "--faults: unknown fault in %s\n", qPrintable(parser.value(faults)));
            return 2;
        }
        settings.faults = *plan;
    }
    if (!settings.dataDir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "brevalo-demo-service: cannot create %s\n", qPrintable(settings.dataDir.path()));
        return 1;
    }
    const DemoAccount account = loadOrCreateAccount(settings.dataDir);
    settings.password = account.password;
    settings.clientId = account.clientId;
    settings.clientSecret = account.clientSecret;

    brevalo::demo::DemoService service(settings);
    if (!service.start()) {
        std::fprintf(stderr, "brevalo-demo-service: %s\n", qPrintable(service.error()));
        return 1;
    }
    if (parser.isSet(envFile) &&
        !writeEnvironmentFile(parser.value(envFile),
                              {{"BREVALO_SERVER_URL", service.serverUrl().toString()},
                               {"BREVALO_GRAPHQL_URL", service.graphqlUrl().toString()},
                               {"BREVALO_GRAPHQL_WS_URL", service.graphqlWebSocketUrl().toString()},
                               {"BREVALO_UPLOAD_URL", service.uploadUrl().toString()},
                               {"BREVALO_CLIENT_ID", settings.clientId},
                               {"BREVALO_CLIENT_SECRET", settings.clientSecret},
                               {"BREVALO_DEMO_USER", settings.userName},
                               {"BREVALO_DEMO_PASSWORD", settings.password}})) {
        std::fprintf(stderr, "brevalo-demo-service: cannot write %s\n", qPrintable(parser.value(envFile)));
        return 1;
    }

    QTextStream out(stdout);
    out << "Brevalo demo service: server " << service.serverUrl().toString() << " graphql "
        << service.graphqlUrl().toString() << " websocket " << service.graphqlWebSocketUrl().toString() << " upload "
        << service.uploadUrl().toString() << " user " << settings.userName << " password " << settings.password
        << Qt::endl;
    return QCoreApplication::exec();
}
