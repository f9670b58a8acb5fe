#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace brevalo {

// Writes captures as PNG. The encode is most of a capture's cost, so the picture is filtered here and
// deflated by libdeflate, whose level 2 with the "up" filter takes about 0.6 of zlib's fastest deflate alone
// and, on screens of text, photos and flat panels, gives a file smaller than Qt's default PNG
// (bench/capture_bench compares the settings against each other and against Qt's PNG). Bands of rows are
// deflated on every core at once and joined into the one stream the format wants, as parallel gzip does.
// The file appears complete or not at all: it is written beside the target and renamed over it.
class PngFileWriter {
public:
    // The PNG row filters; one is used for every row.
    enum class Filter { None = 0, Sub = 1, Up = 2, Paeth = 4 };

    struct Settings {
        // libdeflate's levels: 1 (fastest) to 12; its 2 is as quick as its 1 and smaller.
        int compressionLevel = 2;
        Filter filter = Filter::Up;
        // Bands of rows deflated apart, on as many threads as there are cores (see SpreadWork); 0: as suits
        // the picture and the computer. Each costs a few bytes, and nothing in the ratio.
        int bands = 0;
    };

    // Throws std::runtime_error naming the path when the file cannot be written.
    static void write(const QImage& image, const QString& path, const Settings& settings);
    static void write(const QImage& image, const QString& path) { write(image, path, Settings{}); }

    // The whole file, as `write` stores it; empty for an empty image.
    static QByteArray encode(const QImage& image, const Settings& settings);
    static QByteArray encode(const QImage& image) { return encode(image, Settings{}); }
};

} // namespace brevalo
