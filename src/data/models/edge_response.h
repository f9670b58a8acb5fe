#pragma once

#include "data/models/record/record.h"

namespace brevalo {

// One edge of a cursor-paged connection, over the type of its node. Written "node" first (required
// before optional), then "cursor".
#define BREVALO_EDGE_RESPONSE_FIELDS(F)                                                                                \
    F(QString, cursor, "cursor", Optional)                                                                             \
    F(N, node, "node", Required)

template <class N> class EdgeResponse {
    BREVALO_RECORD(EdgeResponse, BREVALO_EDGE_RESPONSE_FIELDS)
};

} // namespace brevalo
