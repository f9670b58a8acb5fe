#include "data/remote/restapi/rest_api_helper.h"

#include "data/models/error_response.h"

namespace brevalo::RestApiHelper {
namespace {

// The error body of a failed answer; a body that is not a JSON object counts as absent, so that the
// status still reaches the caller.
std::optional<ErrorResponse> errorBody(const HttpResponse& response)
{
    const std::optional<Json> object = bodyObject(response.body);
    if (!object)
        return std::nullopt;
    return ErrorResponse::fromJson(*object);
}

} // namespace

Json responseObject(const HttpResponse& response)
{
    if (const auto* json = std::get_if<Json>(&response.body)) {
        if (!json->is_object())
            throw std::invalid_argument("the answer is not a JSON object");
        return *json;
    }
    if (const auto* text = std::get_if<QString>(&response.body)) {
        std::string error;
        const Json parsed = parseJsonText(text->toUtf8(), &error);
        if (parsed.is_discarded())
            throw std::invalid_argument(error);
        if (!parsed.is_object())
            throw std::invalid_argument("the answer is not a JSON object");
        return parsed;
    }
    throw DeserializeException(
        QStringLiteral("Deserialize response json data exception"),
        ErrorValue::of(DeserializeException(QStringLiteral("Response data type is not support Null"))));
}

std::shared_ptr<const RemoteDataSourceException> mapException(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const HttpClientError& error) {
        const QString message = QString::fromStdString(error.what());
        if (error.isTimeout())
            return std::make_shared<TimeoutException>(message);
        if (error.kind() == HttpClientError::Kind::BadResponse && error.response())
            return std::make_shared<ResponseException>(message, ErrorValue(), error.response()->statusCode,
                                                       errorBody(*error.response()));
        return std::make_shared<RemoteDataSourceException>(message);
    } catch (const BrevaloException& error) {
        return std::make_shared<RemoteDataSourceException>(error.toText());
    } catch (const std::exception& error) {
        return std::make_shared<RemoteDataSourceException>(QString::fromUtf8(error.what()));
    } catch (...) {
        return std::make_shared<RemoteDataSourceException>(QStringLiteral("unknown failure"));
    }
}

void raiseMapped(const std::exception_ptr& failure)
{
    // Rethrown with its dynamic type, so that callers can catch TimeoutException or ResponseException.
    mapException(failure)->raise();
    Q_UNREACHABLE(); // raise() always throws; the compiler cannot see through the virtual call
}

} // namespace brevalo::RestApiHelper
