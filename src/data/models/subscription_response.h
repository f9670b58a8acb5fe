#pragma once

#include "data/models/record/record.h"

namespace brevalo {

// One change notice of the asset subscription; mutation is "UPDATE", "DELETE" or another kind.
#define BREVALO_SUBSCRIPTION_RESPONSE_FIELDS(F)                                                                        \
    F(QString, id, "_id", Optional)                                                                                    \
    F(QString, mutation, "mutation", Optional)                                                                         \
    F(QString, type, "type", Optional)                                                                                 \
    F(QString, subType, "subType", Optional)

class SubscriptionResponse {
    BREVALO_RECORD(SubscriptionResponse, BREVALO_SUBSCRIPTION_RESPONSE_FIELDS)
    BREVALO_RECORD_JSON(SubscriptionResponse)
};

} // namespace brevalo
