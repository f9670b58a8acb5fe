#pragma once

#include <QtCore/qobjectdefs.h>

namespace brevalo::paging {

Q_NAMESPACE

// What a paged list shows, derived from its state each time it is asked.
enum class PagingStatus {
    loadingFirstPage,
    ongoing,
    completed,
    noItemsFound,
    firstPageError,
    subsequentPageError,
};
Q_ENUM_NS(PagingStatus)

} // namespace brevalo::paging
