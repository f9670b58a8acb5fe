#pragma once

#include "data/models/record/record.h"

namespace brevalo {

// An asset of the service; here always the screen-capture app that receives the captures.
// snapshotDuration is the capture interval in minutes; snapshotResolution names the capture width class.
#define BREVALO_ASSET_FIELDS(F)                                                                                        \
    F(QString, id, "_id", Optional)                                                                                    \
    F(QString, name, "originalFileName", Optional)                                                                     \
    F(QString, path, "path", Optional)                                                                                 \
    F(QString, createdAt, "createdAt", Optional)                                                                       \
    F(QString, lastUpdatedDate, "lastUpdatedDate", Optional)                                                           \
    F(QString, teamId, "teamId", Optional)                                                                             \
    F(qint64, snapshotDuration, "snapshotDuration", Optional)                                                          \
    F(QString, snapshotResolution, "snapshotResolution", Optional)                                                     \
    F(QString, type, "type", Optional)                                                                                 \
    F(QString, fileType, "fileType", Optional)                                                                         \
    F(QString, appType, "appType", Optional)                                                                           \
    F(QString, webType, "webType", Optional)                                                                           \
    F(QString, subType, "subType", Optional)                                                                           \
    F(QString, youtubeType, "youtubeType", Optional)                                                                   \
    F(QString, commonType, "commonType", Optional)                                                                     \
    F(QString, bucket, "bucket", Optional)                                                                             \
    F(QString, awss3Id, "AWSS3ID", Optional)                                                                           \
    F(QString, thumbnail, "thumbnail", Optional)                                                                       \
    F(QString, webLink, "webLink", Optional)                                                                           \
    F(QString, status, "status", Optional)

class Asset {
    BREVALO_RECORD(Asset, BREVALO_ASSET_FIELDS)
    BREVALO_RECORD_JSON(Asset)
};

} // namespace brevalo
