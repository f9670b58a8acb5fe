#include "data/models/assets_result.h"

#include "data/models/record/json_codec.h"
#include "data/serializers.h"

namespace brevalo {

AssetsResult AssetsResult::fromJson(const Json& page)
{
    const auto edges = page.find("edges");
    if (!page.is_object() || edges == page.end() || !edges->is_array())
        throw DeserializationError(recordName, "edges", "expected an array of edges");
    QList<Asset> items;
    items.reserve(qsizetype(edges->size()));
    for (const Json& edge : *edges)
        items.append(serializers().deserialize<EdgeResponse<Asset>>(edge).node());

    const auto pageInfo = page.find("pageInfo");
    const bool hasPageInfo = pageInfo != page.end() && !pageInfo->is_null();
    return create([&](Builder& b) {
        b.items = std::move(items);
        if (hasPageInfo)
            b.pageInfo = PageInfo::fromJson(*pageInfo);
    });
}

AssetsResult AssetsResult::copyWith(const AssetsResult& next) const
{
    // Sized exactly: a list of many pages is rebuilt at every page, and growing it would leave it with up
    // to twice the room it needs.
    const QList<Asset> held = items().value_or(QList<Asset>());
    const QList<Asset> added = next.items().value_or(QList<Asset>());
    QList<Asset> merged;
    merged.reserve(held.size() + added.size());
    merged.append(held);
    merged.append(added);
    return create([&](Builder& b) {
        b.items = std::move(merged);
        b.pageInfo = next.pageInfo();
    });
}

} // namespace brevalo
