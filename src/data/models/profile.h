#pragma once

#include "data/models/branding_data.h"
#include "data/models/feature.h"
#include "data/models/record/record.h"
#include "data/models/team.h"

namespace brevalo {

// The signed-in user as the profile query returns it.
#define BREVALO_PROFILE_FIELDS(F)                                                                                      \
    F(QString, id, "_id", Required)                                                                                    \
    F(QString, accountId, "accountId", Optional)                                                                       \
    F(QString, username, "username", Optional)                                                                         \
    F(QString, email, "email", Optional)                                                                               \
    F(QString, name, "name", Optional)                                                                                 \
    F(QString, firstName, "firstName", Optional)                                                                       \
    F(QString, lastName, "lastName", Optional)                                                                         \
    F(Feature, feature, "feature", Optional)                                                                           \
    F(QList<Team>, teams, "teams", Optional)                                                                           \
    F(BrandingData, brandingData, "brandingData", Optional)

class Profile {
    BREVALO_RECORD(Profile, BREVALO_PROFILE_FIELDS)
    BREVALO_RECORD_JSON(Profile)
};

} // namespace brevalo
