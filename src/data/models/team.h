#pragma once

#include "data/models/record/record.h"
#include "data/models/team_permissions.h"

namespace brevalo {

// A team of the user; the chosen one is stored, and its id scopes every team-scoped request.
#define BREVALO_TEAM_FIELDS(F)                                                                                         \
    F(QString, id, "_id", Required)                                                                                    \
    F(QString, name, "name", Optional)                                                                                 \
    F(QString, role, "role", Optional)                                                                                 \
    F(TeamPermissions, permissions, "permissions", Optional)

class Team {
    BREVALO_RECORD(Team, BREVALO_TEAM_FIELDS)
    BREVALO_RECORD_JSON(Team)
};

} // namespace brevalo
