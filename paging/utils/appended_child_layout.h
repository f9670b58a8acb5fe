#pragma once

#include <QtGlobal>

#include <algorithm>

namespace brevalo::paging {

// The children of a list of n items, optionally with a separator between neighbours and a trailing child
// (the appendix: a progress or error footer). With separators an even position p is item p/2, an odd one
// separator p/2, and a separator also stands between the last item and the appendix.
struct AppendedChildLayout {
    enum class Kind { Item, Separator, Appendix };
    struct Child {
        Kind kind;
        qsizetype index;
        bool operator==(const Child&) const = default;
    };

    qsizetype itemCount = 0;
    bool separated = false;
    bool appendix = false;

    // The children of the items with their separators, without the appendix and its separator.
    qsizetype itemChildCount() const { return separated ? std::max<qsizetype>(0, 2 * itemCount - 1) : itemCount; }
    // The appendix and, with separators and items, the separator before it.
    qsizetype appendixChildCount() const
    {
        if (!appendix)
            return 0;
        return separated && itemCount > 0 ? 2 : 1;
    }
    qsizetype childCount() const { return itemChildCount() + appendixChildCount(); }

    Child at(qsizetype position) const
    {
        if (appendix && position == childCount() - 1)
            return {Kind::Appendix, 0};
        if (!separated)
            return {Kind::Item, position};
        return {position % 2 == 0 ? Kind::Item : Kind::Separator, position / 2};
    }

    // The position of item i.
    qsizetype positionOf(qsizetype item) const { return separated ? 2 * item : item; }
};

} // namespace brevalo::paging
