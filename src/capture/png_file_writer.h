#pragma once

#include <QImage>
#include <QString>

namespace brevalo {

// Writes captures as PNG. The encode is most of a capture's cost, so the settings are chosen for
// desktop pictures: zlib level 1 with the "up" filter alone is about three times faster than the codec's
// defaults and, on screens of text, photos and flat panels, no larger (bench/capture_bench compares the
// combinations).
// The file appears complete or not at all: it is written beside the target and renamed over it.
class PngFileWriter {
public:
    struct Settings {
        int compressionLevel = 1;
        int filters = 0x20; // PNG_FILTER_UP
        int strategy = 0;   // Z_DEFAULT_STRATEGY
    };

    // Throws std::runtime_error naming the path when the file cannot be written.
    static void write(const QImage& image, const QString& path, const Settings& settings);
    static void write(const QImage& image, const QString& path) { write(image, path, Settings{}); }
};

} // namespace brevalo
