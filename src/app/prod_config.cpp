#include "app/prod_config.h"

#include "build_settings.h"

#include <QUrl>

namespace brevalo {
namespace {

enum class Scheme { Http, WebSocket };

QString checkedAddress(const ProdConfig::EnvironmentLookup& lookup, const ProdConfig::SourceNaming& naming,
                       const char* variable, const char* builtIn, Scheme scheme, bool isBase)
{
    const std::optional<QString> override = lookup(variable);
    QString value = override.value_or(QString::fromUtf8(builtIn)).trimmed();
    const QUrl url(value, QUrl::StrictMode);
    const QString found = url.scheme().toLower();
    const bool schemeOk =
        scheme == Scheme::Http ? (found == u"http" || found == u"https") : (found == u"ws" || found == u"wss");
    if (!url.isValid() || !schemeOk || url.host().isEmpty()) {
        const char* expected = scheme == Scheme::Http ? "an http:// or https://" : "a ws:// or wss://";
        throw ConfigError((naming ? naming(variable) : std::string(variable)) + " must be " + expected +
                          " address, got \"" + value.toStdString() + "\"");
    }
    // Base addresses resolve relative routes ("oauth/token", "assemblies"); without the final "/" the
    // last path segment would be replaced instead of extended.
    if (isBase && !value.endsWith(u'/'))
        value += u'/';
    return value;
}

} // namespace

ProdConfig::ProdConfig(Endpoints endpoints) : endpoints_(std::move(endpoints)) {}

ProdConfig ProdConfig::fromEnvironment(const EnvironmentLookup& lookup, const SourceNaming& naming)
{
    return ProdConfig(Endpoints{
        checkedAddress(lookup, naming, "BREVALO_SERVER_URL", build::serverUrl, Scheme::Http, true),
        checkedAddress(lookup, naming, "BREVALO_GRAPHQL_URL", build::graphqlUrl, Scheme::Http, false),
        checkedAddress(lookup, naming, "BREVALO_GRAPHQL_WS_URL", build::graphqlWebSocketUrl, Scheme::WebSocket, false),
        checkedAddress(lookup, naming, "BREVALO_UPLOAD_URL", build::uploadUrl, Scheme::Http, true),
    });
}

ClientCredentials ProdConfig::credentialsFromEnvironment(const EnvironmentLookup& lookup)
{
    return ClientCredentials(lookup("BREVALO_CLIENT_ID").value_or(QString::fromUtf8(build::clientId)),
                             lookup("BREVALO_CLIENT_SECRET").value_or(QString::fromUtf8(build::clientSecret)));
}

ProdConfig::EnvironmentLookup ProdConfig::processEnvironment()
{
    return [](const char* name) -> std::optional<QString> {
        if (!qEnvironmentVariableIsSet(name))
            return std::nullopt;
        return qEnvironmentVariable(name);
    };
}

} // namespace brevalo
