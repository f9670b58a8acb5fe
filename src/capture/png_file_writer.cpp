#include "capture/png_file_writer.h"

#include "capture/deflate_stream.h"
#include "capture/spread_work.h"
#include "utils/private_files.h"

#include <QFile>
#include <QTemporaryFile>
#include <QtEndian>

#include <libdeflate.h>

#include <algorithm>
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
// row above, null for the first one (which the format treats as a row of zeros). True when the "up" filter
// found the row the same as the one above (its bytes all zero); false otherwise, and from other filters.
bool filterRow(PngFileWriter::Filter filter, const quint8* row, const quint8* previous, qsizetype length, quint8* out)
{
    *out++ = quint8(filter);
    switch (filter) {
    case PngFileWriter::Filter::None:
        std::copy(row, row + length, out);
        return false;
    case PngFileWriter::Filter::Sub:
        std::copy(row, row + bytesPerPixel, out);
        for (qsizetype i = bytesPerPixel; i < length; ++i)
            out[i] = quint8(row[i] - row[i - bytesPerPixel]);
        return false;
    case PngFileWriter::Filter::Up: {
        if (!previous) {
            std::copy(row, row + length, out);
            return false;
        }
        // The differences or-ed together in the same pass, which stays one the compiler vectorises.
        quint8 differences = 0;
        for (qsizetype i = 0; i < length; ++i) {
            out[i] = quint8(row[i] - previous[i]);
            differences |= out[i];
        }
        return differences == 0;
    }
    case PngFileWriter::Filter::Paeth:
        for (qsizetype i = 0; i < length; ++i) {
            const int left = i >= bytesPerPixel ? row[i - bytesPerPixel] : 0;
            const int up = previous ? previous[i] : 0;
            const int upLeft = previous && i >= bytesPerPixel ? previous[i - bytesPerPixel] : 0;
            out[i] = quint8(row[i] - paeth(left, up, upLeft));
        }
        return false;
    }
    return false;
}

// Appends a chunk whose data `writeData` appends to the file (in place, so that nothing large is copied);
// its length and checksum are taken from what it wrote.
template <class WriteData> void appendChunk(QByteArray& file, const char (&type)[5], WriteData writeData)
{
    const qsizetype start = file.size();
    quint8 header[8] = {};
    std::copy(type, type + 4, header + 4);
    file.append(reinterpret_cast<const char*>(header), sizeof header);
    writeData();
    const qsizetype length = file.size() - start - qsizetype(sizeof header);
    qToBigEndian(quint32(length), file.data() + start);
    // The checksum covers the type and the data, not the length.
    const quint32 crc = libdeflate_crc32(0, file.constData() + start + 4, std::size_t(length) + 4);
    quint8 trailer[4];
    qToBigEndian(crc, trailer);
    file.append(reinterpret_cast<const char*>(trailer), sizeof trailer);
}

void appendChunk(QByteArray& file, const char (&type)[5], const quint8* data, qsizetype length)
{
    appendChunk(file, type, [&] { file.append(reinterpret_cast<const char*>(data), length); });
}

struct CompressorDeleter {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

// The bands for a picture of that many rows on this computer.
int bandsFor(int rows)
{
    // Twelve bands whatever the threads, so that a thread done with an easy band (a flat panel) takes
    // another while one with a photo is still at it: a screen's content is uneven, and with 4 bands on two
    // cores one took the photo alone while the other waited. More cost seams (a dictionary started anew,
    // 0.1 % of the file each) for no time; none shorter than 64 rows.
    return SpreadWork::threads() == 1 ? 1 : std::clamp(rows / 64, 1, 12);
}

// Rows that repeat the one above, this many or more in a row, are written as a block of their own rather
// than deflated: libdeflate takes as long over a flat panel's zeros as over text (1 ns a byte), the block no
// time, and it is as small. Fewer are not worth the seam in the deflated rows around them.
constexpr int repeatedRun = 32;

// Appends the picture's data chunk: the zlib stream of its filtered rows (24-bit pixels). False, with `file`
// as it was, if that failed. `joined`: whether pieces may be joined (bands, runs of repeated rows); without,
// the rows are deflated in one piece.
bool appendImageData(QByteArray& file, const QImage& rgb, const PngFileWriter::Settings& settings, int bands,
                     bool joined)
{
    const qsizetype rowBytes = qsizetype(rgb.width()) * bytesPerPixel;
    const int rows = rgb.height();
    bands = joined ? std::clamp(bands, 1, std::max(rows, 1)) : 1;
    // Only the "up" filter makes repeated rows zeros.
    const bool runsApart = joined && settings.filter == PngFileWriter::Filter::Up;
    struct Band {
        std::vector<quint8> deflated;
        std::uint32_t adler = 1;
        std::size_t length = 0;
        bool done = false;
    };
    std::vector<Band> pieces(static_cast<std::size_t>(bands));
    // Each band's rows filtered and deflated on its own, each but the last as a piece of the whole stream.
    const auto deflateBand = [&](int index) {
        Band& band = pieces[std::size_t(index)];
        const int top = int(qint64(rows) * index / bands);
        const int bottom = int(qint64(rows) * (index + 1) / bands);
        const std::size_t filteredRow = std::size_t(rowBytes + 1);
        const std::size_t filteredSize = filteredRow * std::size_t(bottom - top);
        // Buffers left uninitialised: every byte is written before it is read, and zeroing them first was a
        // pass over memory for nothing (the band's rows, and the deflated pieces' bound).
        const std::unique_ptr<quint8[]> filtered(new quint8[filteredSize]);
        // How many rows from each on repeat the one above, within the band.
        std::vector<int> repeats(std::size_t(bottom - top) + 1, 0);
        for (int y = top; y < bottom; ++y) {
            const uchar* row = rgb.constScanLine(y);
            const uchar* previous = y > 0 ? rgb.constScanLine(y - 1) : nullptr;
            repeats[std::size_t(y - top)] = filterRow(settings.filter, row, previous, rowBytes,
                                                      filtered.get() + filteredRow * std::size_t(y - top));
        }
        for (int y = bottom - 1; y >= top; --y) {
            if (repeats[std::size_t(y - top)] != 0)
                repeats[std::size_t(y - top)] = runsApart ? repeats[std::size_t(y - top) + 1] + 1 : 0;
        }
        band.length = filteredSize;
        band.adler = std::uint32_t(libdeflate_adler32(1, filtered.get(), filteredSize));
        const bool lastBand = index + 1 == bands;
        std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor;
        std::unique_ptr<quint8[]> raw;
        std::size_t rawCapacity = 0;
        for (int y = top; y < bottom;) {
            const int run = repeats[std::size_t(y - top)];
            if (run >= repeatedRun) {
                deflate::appendZeroRows(band.deflated, quint8(settings.filter), std::size_t(rowBytes), std::size_t(run),
                                        lastBand && y + run == bottom);
                y += run;
                continue;
            }
            // Deflated up to the next long run.
            int end = y + 1;
            while (end < bottom && repeats[std::size_t(end - top)] < repeatedRun)
                ++end;
            if (!compressor)
                compressor.reset(libdeflate_alloc_compressor(settings.compressionLevel));
            if (!compressor)
                return;
            const quint8* data = filtered.get() + filteredRow * std::size_t(y - top);
            const std::size_t size = filteredRow * std::size_t(end - y);
            if (const std::size_t bound = libdeflate_deflate_compress_bound(compressor.get(), size);
                bound > rawCapacity) {
                raw.reset(new quint8[bound]);
                rawCapacity = bound;
            }
            const std::size_t deflated =
                libdeflate_deflate_compress(compressor.get(), data, size, raw.get(), rawCapacity);
            if (deflated == 0)
                return;
            if (lastBand && end == bottom)
                band.deflated.insert(band.deflated.end(), raw.get(), raw.get() + deflated);
            else if (!deflate::appendAsPiece(band.deflated, raw.get(), deflated))
                return;
            y = end;
        }
        band.done = true;
    };
    SpreadWork::run(bands, SpreadWork::threads(), deflateBand);

    std::size_t total = 2 + 4;
    for (const Band& band : pieces) {
        if (!band.done)
            return false;
        total += band.deflated.size();
    }
    // Framed in the file itself, the pieces copied once: the zlib header (deflate with a 32 KiB window, and
    // the level's class as libdeflate writes it), the pieces, the checksum of the rows.
    file.reserve(file.size() + qsizetype(total) + 12 + 12); // the chunk's frame, and the end chunk after it
    appendChunk(file, "IDAT", [&] {
        const int level = settings.compressionLevel;
        const char header[2] = {'\x78', char(level < 2 ? 0x01 : level < 6 ? 0x5E : level == 6 ? 0x9C : 0xDA)};
        file.append(header, sizeof header);
        std::uint32_t adler = 1;
        for (const Band& band : pieces) {
            file.append(reinterpret_cast<const char*>(band.deflated.data()), qsizetype(band.deflated.size()));
            adler = &band == &pieces.front() ? band.adler : deflate::adler32Combine(adler, band.adler, band.length);
        }
        quint8 trailer[4];
        qToBigEndian(adler, trailer);
        file.append(reinterpret_cast<const char*>(trailer), sizeof trailer);
    });
    return true;
}

} // namespace

QByteArray PngFileWriter::encode(const QImage& image, const Settings& settings)
{
    const QImage rgb = image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull())
        return {};

    const int bands = settings.bands > 0 ? settings.bands : bandsFor(rgb.height());
    QByteArray file;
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
    // One data chunk: a chunk may hold up to 2 GB, far more than any screen. A piece that could not be
    // joined is not worth losing the capture for: the rows are then deflated in one.
    if (!appendImageData(file, rgb, settings, bands, true) && !appendImageData(file, rgb, settings, 1, false))
        throw std::runtime_error("Cannot encode the capture");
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
    // Written under a name of its own beside it, then renamed: no one finds half a capture under its name,
    // and a failed write leaves nothing (the temporary file removes itself). Not flushed to the disk, as
    // QSaveFile would: the capture goes up at once, read from the cache, and one a crash interrupted is
    // never sent later; the flush was over half a millisecond of every capture here, more on a slow disk.
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open())
        fail(path, "Cannot write the capture", file.errorString());
    file.setPermissions(ownerOnly);
    if (file.write(png) != png.size() || !file.flush() || file.error() != QFileDevice::NoError)
        fail(path, "Cannot write the capture", file.errorString());
    // A capture of the same name (the same millisecond) gives way, as QSaveFile's would.
    if (QFile::exists(path))
        QFile::remove(path);
    if (!file.rename(path))
        fail(path, "Cannot write the capture", file.errorString());
    // Qt 6.4's temporary file removes itself under its new name too.
    file.setAutoRemove(false);
    makePrivate(path);
}

} // namespace brevalo
