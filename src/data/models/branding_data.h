#pragma once

#include "data/models/record/record.h"

namespace brevalo {

// The account's white-label settings; carried, never acted on. isActiveHost is a text on the wire.
#define BREVALO_BRANDING_DATA_FIELDS(F)                                                                                \
    F(QString, id, "_id", Optional)                                                                                    \
    F(QString, subHost, "subHost", Optional)                                                                           \
    F(QString, accountId, "accountId", Optional)                                                                       \
    F(QString, createdBy, "createdBy", Optional)                                                                       \
    F(QString, host, "host", Optional)                                                                                 \
    F(QString, isActiveHost, "isActiveHost", Optional)                                                                 \
    F(QString, colorTheme, "colorTheme", Optional)                                                                     \
    F(QString, emailFrom, "emailFrom", Optional)                                                                       \
    F(bool, hideBrevaloBrandedApps, "hideBrevaloBrandedApps", Optional)                                                \
    F(bool, hidePaymentHistoryPages, "hidePaymentHistoryPages", Optional)                                              \
    F(bool, hideSubscriptionPages, "hideSubscriptionPages", Optional)                                                  \
    F(bool, removeBrevaloBranding, "removeBrevaloBranding", Optional)                                                  \
    F(QString, siteTitle, "siteTitle", Optional)                                                                       \
    F(QList<QString>, appManagement, "appManagement", Optional)                                                        \
    F(QString, email, "email", Optional)                                                                               \
    F(QString, emailFullname, "emailFullname", Optional)                                                               \
    F(bool, isVerifiedEmail, "isVerifiedEmail", Optional)

class BrandingData {
    BREVALO_RECORD(BrandingData, BREVALO_BRANDING_DATA_FIELDS)
    BREVALO_RECORD_JSON(BrandingData)
};

} // namespace brevalo
