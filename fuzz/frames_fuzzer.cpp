// Arbitrary text through the WebSocket link's reading of a frame and the GraphQL result it carries: either
// a message or nothing; nothing may escape, crash, recurse without bound or leak.

#include "data/remote/graphql/graphql_result.h"
#include "data/remote/graphql/graphql_ws_message.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace brevalo;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<GraphqlWsMessage> message = GraphqlWsMessage::decode(text);
    if (!message)
        return 0;
    // What the link does with a "data" or an "error" message, and what a diagnostic line prints of it.
    static_cast<void>(GraphqlResult::fromAnswer(message->payload).toText());
    static_cast<void>(GraphqlResult::fromErrorPayload(message->payload).toText());
    return 0;
}
