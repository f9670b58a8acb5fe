#include "capture/png_file_writer.h"

#include "utils/private_files.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <libdeflate.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

namespace brevalo {
namespace {

// `why`: what the system said (a full disk, no permission), where it said anything.
[[noreturn]] void fail(const QString& path, const char* what, const QString& why = {})
{
    throw std::runtime_error(std::string(what) + ": " + path.toStdString() +
                             (why.isEmpty() ? std::string() : " (" + why.toStdString() + ")"));
}

constexpr int bytesPerPixel = 3;

quint8 paeth(int left, int up, int upLeft)
{
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left);
    const int toUp = std::abs(estimate - up);
    const int toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft)
        return quint8(left);
    return quint8(toUp <= toUpLeft ? up : upLeft);
}

// One row as the PNG stream carries it: the filter's byte, then the filtered pixels. `previous` is the
// row above, null for the first one (which the format treats as a row of zeros).
void filterRow(PngFileWriter::Filter filter, const quint8* row, const quint8* previous, qsizetype length, quint8* out)
{
    *out++ = quint8(filter);
    switch (filter) {
    case PngFileWriter::Filter::None:
        std::copy(row, row + length, out);
        return;
    case PngFileWriter::Filter::Sub:
        std::copy(row, row + bytesPerPixel, out);
        for (qsizetype i = bytesPerPixel; i < length; ++i)
            out[i] = quint8(row[i] - row[i - bytesPerPixel]);
        return;
    case PngFileWriter::Filter::Up:
        if (!previous) {
            std::copy(row, row + length, out);
            return;
        }
        for (qsizetype i = 0; i < length; ++i)
            out[i] = quint8(row[i] - previous[i]);
        return;
    case PngFileWriter::Filter::Paeth:
        for (qsizetype i = 0; i < length; ++i) {
            const int left = i >= bytesPerPixel ? row[i - bytesPerPixel] : 0;
            const int up = previous ? previous[i] : 0;
            const int upLeft = previous && i >= bytesPerPixel ? previous[i - bytesPerPixel] : 0;
            out[i] = quint8(row[i] - paeth(left, up, upLeft));
        }
        return;
    }
}

void appendChunk(QByteArray& file, const char (&type)[5], const quint8* data, qsizetype length)
{
    quint8 header[8];
    qToBigEndian(quint32(length), header);
    std::copy(type, type + 4, header + 4);
    file.append(reinterpret_cast<const char*>(header), sizeof header);
    file.append(reinterpret_cast<const char*>(data), length);
    // The checksum covers the type and the data, not the length.
    // (A null buffer would restart the checksum, as zlib's does.)
    quint32 crc = libdeflate_crc32(0, header + 4, 4);
    if (length > 0)
        crc = libdeflate_crc32(crc, data, std::size_t(length));
    quint8 trailer[4];
    qToBigEndian(crc, trailer);
    file.append(reinterpret_cast<const char*>(trailer), sizeof trailer);
}

struct CompressorDeleter {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

} // namespace

QByteArray PngFileWriter::encode(const QImage& image, const Settings& settings)
{
    const QImage rgb = image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull())
        return {};

    const qsizetype rowBytes = qsizetype(rgb.width()) * bytesPerPixel;
    std::vector<quint8> filtered(std::size_t((rowBytes + 1) * rgb.height()));
    for (int y = 0; y < rgb.height(); ++y)
        filterRow(settings.filter, rgb.constScanLine(y), y > 0 ? rgb.constScanLine(y - 1) : nullptr, rowBytes,
                  filtered.data() + (rowBytes + 1) * y);

    const std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        libdeflate_alloc_compressor(settings.compressionLevel));
    if (!compressor)
        throw std::runtime_error("Cannot start the PNG encoder");
    std::vector<quint8> deflated(libdeflate_zlib_compress_bound(compressor.get(), filtered.size()));
    const std::size_t deflatedSize =
        libdeflate_zlib_compress(compressor.get(), filtered.data(), filtered.size(), deflated.data(), deflated.size());
    if (deflatedSize == 0)
        throw std::runtime_error("Cannot encode the capture");

    QByteArray file;
    file.reserve(qsizetype(deflatedSize) + 64);
    file.append("\x89PNG\r\n\x1a\n", 8);
    quint8 header[13];
    qToBigEndian(quint32(rgb.width()), header);
    qToBigEndian(quint32(rgb.height()), header + 4);
    header[8] = 8;  // bits per sample
    header[9] = 2;  // truecolour
    header[10] = 0; // deflate
    header[11] = 0; // adaptive filtering, the only method there is
    header[12] = 0; // not interlaced
    appendChunk(file, "IHDR", header, sizeof header);
    // One data chunk: a chunk may hold up to 2 GB, far more than any screen.
    appendChunk(file, "IDAT", deflated.data(), qsizetype(deflatedSize));
    appendChunk(file, "IEND", nullptr, 0);
    return file;
}

void PngFileWriter::write(const QImage& image, const QString& path, const Settings& settings)
{
    const QByteArray png = encode(image, settings);
    if (png.isEmpty())
        fail(path, "Cannot encode an empty image");

    // A capture shows whatever was on the screen: readable by its owner only, as the log and the
    // preferences are.
    constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(path, "Cannot write the capture", file.errorString());
    file.setPermissions(ownerOnly);
    // Flushed and checked before the commit: Qt 6.4's commit of a file whose buffered end could not be
    // written (a full disk) reports success and leaves an empty file in its place, which would go up.
    if (file.write(png) != png.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        const QString why = file.errorString();
        file.cancelWriting();
        fail(path, "Cannot write the capture", why);
    }
    if (!file.commit())
        fail(path, "Cannot write the capture", file.errorString());
    makePrivate(path);
}

} // namespace brevalo
