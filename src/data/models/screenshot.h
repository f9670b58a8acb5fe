#pragma once

#include "data/models/record/record.h"

namespace brevalo {

// One capture on disk and how far its upload got: uploadStatus absent (not started), 1 uploading,
// 2 uploaded, 3 upload failed. Never serialised.
#define BREVALO_SCREENSHOT_FIELDS(F)                                                                                   \
    F(QString, path, "path", Required)                                                                                 \
    F(qint64, createMillisecondsSinceEpoch, "createMillisecondsSinceEpoch", Required)                                  \
    F(qint64, uploadStatus, "uploadStatus", Optional)

class Screenshot {
    BREVALO_RECORD(Screenshot, BREVALO_SCREENSHOT_FIELDS)

    static constexpr qint64 statusUploading = 1;
    static constexpr qint64 statusUploaded = 2;
    static constexpr qint64 statusUploadFailed = 3;

    static Screenshot of(QString path, qint64 createMillisecondsSinceEpoch)
    {
        return create([&](Builder& b) {
            b.path = std::move(path);
            b.createMillisecondsSinceEpoch = createMillisecondsSinceEpoch;
        });
    }

    Screenshot uploading() const { return withStatus(statusUploading); }
    Screenshot uploaded() const { return withStatus(statusUploaded); }
    Screenshot uploadFailed() const { return withStatus(statusUploadFailed); }

private:
    Screenshot withStatus(qint64 status) const
    {
        return rebuild([status](Builder& b) { b.uploadStatus = status; });
    }
};

} // namespace brevalo
