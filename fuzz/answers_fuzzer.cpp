// Arbitrary HTTP answers through what the client does with one: the body decoded (as JSON when labelled
// so), the exchange logged, the body read as an object and as the records the program expects in it.
// The first byte chooses the status and the label; the rest is the body.

#include "data/json_serializable.h"
#include "data/models/error_response.h"
#include "data/models/token.h"
#include "data/models/upload_response.h"
#include "data/remote/graphql/graphql_result.h"
#include "data/remote/http/http_answer.h"
#include "data/remote/http/http_logger.h"

#include <cstdint>

namespace {

using namespace brevalo;

template <class T> void decode(const Json& object)
{
    try {
        static_cast<void>(T::fromJson(object));
    } catch (const RecordError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int statuses[] = {200, 201, 400, 401, 500, 503, 302, 204};
    HttpResponse response;
    response.statusCode = statuses[data[0] % 8];
    const QByteArray type = data[0] & 8 ? "application/json; charset=utf-8" : "text/html";
    response.headers = {{"Content-Type", type}, {"Set-Cookie", "session=abc"}};
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    response.body = decodeAnswerBody(response.headers, bytes);

    static HttpLogger logger([](const QString&) {});
    logger.response(QStringLiteral("fuzz"), QStringLiteral("http://127.0.0.1/"), response);
    if (const std::optional<Json> object = bodyObject(response.body)) {
        decode<Token>(*object);
        decode<ErrorResponse>(*object);
        decode<UploadResponse>(*object);
        static_cast<void>(GraphqlResult::fromAnswer(*object).toText());
    }
    return 0;
}
