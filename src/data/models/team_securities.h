#pragma once

#include "data/models/record/record.h"

namespace brevalo {

#define BREVALO_TEAM_SECURITIES_FIELDS(F)                                                                              \
    F(QString, id, "_id", Optional)                                                                                    \
    F(QString, name, "name", Optional)

class TeamSecurities {
    BREVALO_RECORD(TeamSecurities, BREVALO_TEAM_SECURITIES_FIELDS)
    BREVALO_RECORD_JSON(TeamSecurities)
};

} // namespace brevalo
