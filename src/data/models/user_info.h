#pragma once

#include "data/models/profile.h"
#include "data/models/record/record.h"

#include <optional>

namespace brevalo {

// The profile as the rest of the program sees it. `team` is a list despite its name and is always
// filled empty; the teams to work with come from the profile through teams().
#define BREVALO_USER_INFO_FIELDS(F)                                                                                    \
    F(Profile, profile, "profile", Required)                                                                           \
    F(QList<Team>, team, "teams", Required)

class UserInfo {
    BREVALO_RECORD(UserInfo, BREVALO_USER_INFO_FIELDS)
    BREVALO_RECORD_JSON(UserInfo)

    // A new list each time: the profile's teams, empty when it has none.
    QList<Team> teams() const { return profile().teams().value_or(QList<Team>()); }

    // The first team with exactly this id.
    std::optional<Team> getTeamById(const QString& id) const
    {
        for (const Team& candidate : teams())
            if (candidate.id() == id)
                return candidate;
        return std::nullopt;
    }
};

} // namespace brevalo
