#pragma once

#include "data/models/record/record.h"

namespace brevalo {

// This computer as it is registered with the service.
#define BREVALO_DEVICE_INFO_FIELDS(F)                                                                                  \
    F(QString, uuid, "UUID", Optional)                                                                                 \
    F(QString, localAppVersion, "localAppVersion", Optional)                                                           \
    F(QString, os, "os", Optional)                                                                                     \
    F(QString, osVersion, "osVersion", Optional)                                                                       \
    F(QString, model, "model", Optional)                                                                               \
    F(QString, device, "device", Optional)                                                                             \
    F(QString, manufacturer, "manufacturer", Optional)

class DeviceInfo {
    BREVALO_RECORD(DeviceInfo, BREVALO_DEVICE_INFO_FIELDS)
    BREVALO_RECORD_JSON(DeviceInfo)
};

} // namespace brevalo
