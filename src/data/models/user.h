#pragma once

#include "data/models/record/record.h"

namespace brevalo {

// Registered with the JSON registry; no operation produces it. Its id has no underscore on the wire.
#define BREVALO_USER_FIELDS(F)                                                                                         \
    F(QString, id, "id", Required)                                                                                     \
    F(QString, username, "username", Required)                                                                         \
    F(QString, email, "email", Required)                                                                               \
    F(QString, name, "name", Optional)                                                                                 \
    F(QString, firstName, "firstName", Optional)                                                                       \
    F(QString, lastName, "lastName", Optional)

class User {
    BREVALO_RECORD(User, BREVALO_USER_FIELDS)
    BREVALO_RECORD_JSON(User)
};

} // namespace brevalo
