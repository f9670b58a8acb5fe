#include "data/remote/http/http_answer.h"

#include "data/models/record/json_text.h"

namespace brevalo {

bool isJsonAnswer(const QList<QPair<QByteArray, QByteArray>>& headers)
{
    for (const auto& [name, value] : headers)
        if (name.compare("content-type", Qt::CaseInsensitive) == 0)
            return value.toLower().contains("json");
    return false;
}

HttpBody decodeAnswerBody(const QList<QPair<QByteArray, QByteArray>>& headers, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return std::monostate();
    if (isJsonAnswer(headers)) {
        Json json = parseJsonText(bytes);
        if (!json.is_discarded())
            return json;
    }
    // Left as text: the caller's decoding reports what is wrong with it.
    return QString::fromUtf8(bytes);
}

} // namespace brevalo
