#include "data/remote/restapi/token_request.h"

#include "data/exceptions/remote_data_source_exception.h"

#include <QUrl>

#include <initializer_list>
#include <utility>

namespace brevalo {
namespace {

QByteArray formBody(std::initializer_list<std::pair<const char*, QString>> fields)
{
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += QByteArray(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

} // namespace

TokenRequest TokenRequest::password(const QString& username, const QString& password)
{
    return TokenRequest(
        formBody({{"grant_type", QStringLiteral("password")}, {"username", username}, {"password", password}}));
}

TokenRequest TokenRequest::renewal(const QString& refreshToken)
{
    return TokenRequest(formBody({{"grant_type", QStringLiteral("refresh_token")}, {"refresh_token", refreshToken}}));
}

bool TokenRequest::refusedBy(const std::exception& failure)
{
    const auto* answer = dynamic_cast<const ResponseException*>(&failure);
    return answer && (answer->statusCode() == 400 || answer->statusCode() == 401);
}

} // namespace brevalo
