#pragma once

#include "data/models/record/record.h"

namespace brevalo {

// Carried, never acted on.
#define BREVALO_TEAM_PERMISSIONS_FIELDS(F)                                                                             \
    F(bool, assetCanDelete, "assetCanDelete", Optional)                                                                \
    F(bool, assetCanEdit, "assetCanEdit", Optional)                                                                    \
    F(bool, assetCanCreate, "assetCanCreate", Optional)                                                                \
    F(bool, screenCanCreate, "screenCanCreate", Optional)                                                              \
    F(bool, screenCanEdit, "screenCanEdit", Optional)                                                                  \
    F(bool, screenCanDelete, "screenCanDelete", Optional)                                                              \
    F(bool, playlistCanCreate, "playlistCanCreate", Optional)                                                          \
    F(bool, playlistCanEdit, "playlistCanEdit", Optional)                                                              \
    F(bool, playlistCanDelete, "playlistCanDelete", Optional)                                                          \
    F(bool, scheduleCanCreate, "scheduleCanCreate", Optional)                                                          \
    F(bool, scheduleCanEdit, "scheduleCanEdit", Optional)                                                              \
    F(bool, scheduleCanDelete, "scheduleCanDelete", Optional)

class TeamPermissions {
    BREVALO_RECORD(TeamPermissions, BREVALO_TEAM_PERMISSIONS_FIELDS)
    BREVALO_RECORD_JSON(TeamPermissions)
};

} // namespace brevalo
