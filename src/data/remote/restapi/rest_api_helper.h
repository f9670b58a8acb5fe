#pragma once

#include "data/exceptions/remote_data_source_exception.h"
#include "data/json_serializable.h"
#include "data/remote/http/http_client_error.h"
#include "data/remote/http/http_response.h"
#include "utils/log_categories.h"

#include <QCoro/QCoroTask>

#include <functional>

namespace brevalo::RestApiHelper {

// Any failure of a plain-HTTP call as the remote family of failures: time-outs as TimeoutException, an
// error status as ResponseException with the decoded error body, everything else as
// RemoteDataSourceException.
std::shared_ptr<const RemoteDataSourceException> mapException(const std::exception_ptr& failure);
// Raises the mapped failure with its own type.
[[noreturn]] void raiseMapped(const std::exception_ptr& failure);

// The JSON object of an answer: decoded already, or text holding one. Anything else fails with
// DeserializeException("Deserialize response json data exception") carrying the cause.
Json responseObject(const HttpResponse& response);

template <class FromJson>
auto parseResponse(const HttpResponse& response, FromJson fromJson) -> decltype(fromJson(Json()))
{
    try {
        return deserializeMap(responseObject(response), fromJson);
    } catch (const DeserializeException&) {
        throw;
    } catch (...) {
        throw DeserializeException(QStringLiteral("Deserialize response json data exception"),
                                   ErrorValue::fromCurrentException());
    }
}

// Runs the call and decodes its answer with fromJson; every failure leaves as the mapped one.
template <class T, class FromJson>
QCoro::Task<T> executeMap(std::function<QCoro::Task<HttpResponse>()> request, FromJson fromJson)
{
    std::exception_ptr failure;
    try {
        auto pending = request();
        const HttpResponse response = co_await pending;
        co_return parseResponse(response, fromJson);
    } catch (...) {
        failure = std::current_exception();
    }
    qCDebug(lcHttp).noquote() << QStringLiteral("RestApiHelper::executeMap error: ") +
                                     ErrorValue::fromException(failure).toText();
    raiseMapped(failure);
}

} // namespace brevalo::RestApiHelper
