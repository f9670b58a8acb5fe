#pragma once

#include "data/models/record/record.h"

namespace brevalo {

// The asset filter sent as the variable "nQuery". Absent fields do not filter. `or` is a C++ keyword, so
// that field is declared as or_ (its name is still "or").
#define BREVALO_QUERY_ASSET_FIELDS(F)                                                                                  \
    F(QString, id, "_id", Optional)                                                                                    \
    F(QString, path, "path", Optional)                                                                                 \
    F(QString, fileType, "fileType", Optional)                                                                         \
    F(QString, appType, "appType", Optional)                                                                           \
    F(QString, nameContains, "originalFileName_contains", Optional)                                                    \
    F(QList<QString>, idNin, "_id_nin", Optional)                                                                      \
    F(QList<QString>, appTypeNin, "appType_nin", Optional)                                                             \
    F(QList<QString>, fileTypeNin, "fileType_nin", Optional)                                                           \
    F(QList<QString>, typeNin, "type_nin", Optional)                                                                   \
    F(QString, tagsContains, "tags_contains", Optional)                                                                \
    F(QString, lastUpdatedBy, "lastUpdatedBy", Optional)                                                               \
    F(QList<QueryAsset>, or_, "OR", Optional)

class QueryAsset {
    BREVALO_RECORD(QueryAsset, BREVALO_QUERY_ASSET_FIELDS)
    BREVALO_RECORD_JSON(QueryAsset)
};

} // namespace brevalo
