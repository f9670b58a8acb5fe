#pragma once

#include "data/models/record/record.h"

namespace brevalo {

// Paging state of a connection: the next page starts after endCursor unless hasNextPage is false.
#define BREVALO_PAGE_INFO_FIELDS(F)                                                                                    \
    F(QString, endCursor, "endCursor", Optional)                                                                       \
    F(bool, hasNextPage, "hasNextPage", Optional)                                                                      \
    F(bool, hasPreviousPage, "hasPreviousPage", Optional)                                                              \
    F(QString, startCursor, "startCursor", Optional)

class PageInfo {
    BREVALO_RECORD(PageInfo, BREVALO_PAGE_INFO_FIELDS)
    BREVALO_RECORD_JSON(PageInfo)
};

} // namespace brevalo
