#pragma once

#include "data/models/record/record.h"

namespace brevalo {

// The account's feature switches; carried, never acted on.
#define BREVALO_FEATURE_FIELDS(F)                                                                                      \
    F(bool, folderLevelSecurity, "folderLevelSecurity", Optional)                                                      \
    F(bool, roleSecurity, "roleSecurity", Optional)                                                                    \
    F(bool, branding, "branding", Optional)                                                                            \
    F(bool, remoteControl, "remoteControl", Optional)                                                                  \
    F(bool, proofOfPlay, "proofOfPlay", Optional)                                                                      \
    F(bool, ai, "ai", Optional)                                                                                        \
    F(bool, approvalWorkflow, "approvalWorkflow", Optional)

class Feature {
    BREVALO_RECORD(Feature, BREVALO_FEATURE_FIELDS)
    BREVALO_RECORD_JSON(Feature)
};

} // namespace brevalo
