#include "capture/png_file_writer.h"
#include "support/capture_pictures.h"
#include "support/private_file_check.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstring>
#include <utility>

namespace brevalo {
namespace {

using Filter = PngFileWriter::Filter;

// What another PNG reader makes of the file: ImageMagick's raw RGB bytes, or nothing without ImageMagick.
std::optional<QByteArray> readByImageMagick(const QString& path)
{
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(convert, {path, QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("rgb:-")});
    process.waitForFinished(30000);
    return process.exitCode() == 0 ? process.readAllStandardOutput() : QByteArray();
}

QByteArray rgbBytes(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray bytes;
    for (int y = 0; y < rgb.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), qsizetype(rgb.width()) * 3);
    return bytes;
}

// Every filter, on pictures whose rows start and end where a filter's edge cases are: one pixel wide,
// one row high, odd widths, and a translucent source whose alpha the file drops.
TEST(PngFileWriterTest, EveryReaderGetsThePixelsBack)
{
    QImage translucent = test::patternPicture(QSize(37, 11)).convertToFormat(QImage::Format_ARGB32);
    translucent.fill(QColor(200, 40, 90, 255));
    const QImage pictures[] = {test::patternPicture(QSize(1, 1)), test::patternPicture(QSize(1, 300)),
                               test::patternPicture(QSize(301, 1)), test::patternPicture(QSize(643, 479)), translucent};
    QTemporaryDir folder;
    int checkedByImageMagick = 0;
    for (const Filter filter : {Filter::None, Filter::Sub, Filter::Up, Filter::Paeth}) {
        for (const int level : {1, 6}) {
            for (const QImage& picture : pictures) {
                SCOPED_TRACE(testing::Message() << "filter " << int(filter) << ", level " << level << ", "
                                                << picture.width() << "x" << picture.height());
                const QString path = folder.filePath(QStringLiteral("capture.png"));
                PngFileWriter::write(picture, path, {level, filter});
                const QImage read(path);
                ASSERT_FALSE(read.isNull());
                EXPECT_EQ(read.convertToFormat(QImage::Format_RGB888), picture.convertToFormat(QImage::Format_RGB888));
                if (const std::optional<QByteArray> other = readByImageMagick(path)) {
                    EXPECT_EQ(*other, rgbBytes(picture));
                    ++checkedByImageMagick;
                }
            }
        }
    }
    if (checkedByImageMagick == 0)
        GTEST_SKIP() << "ImageMagick is not installed: only Qt's reader was tried";
}

// The file's zlib stream inflated by zlib itself, which, unlike the PNG readers (they stop at the last row),
// wants the stream's final block and its checksum; empty where zlib refuses it.
QByteArray inflatedRows(const QByteArray& png, qsizetype rowsBytes)
{
    QByteArray zlib;
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const auto length = qsizetype(qFromBigEndian<quint32>(png.constData() + at));
        if (png.mid(at + 4, 4) == "IDAT")
            zlib += png.mid(at + 8, length);
        at += 12 + length;
    }
    QByteArray framed;
    for (int shift = 24; shift >= 0; shift -= 8)
        framed += char(quint8(rowsBytes >> shift));
    return qUncompress(framed + zlib);
}

// A pattern whose rows repeat the one above in runs: from the second row, exactly as long as a run written
// apart, one row shorter, and to the last row.
QImage repeatingRows(int width)
{
    QImage picture = test::patternPicture(QSize(width, 300)).convertToFormat(QImage::Format_RGB32);
    for (const auto& [first, last] : {std::pair(1, 40), std::pair(100, 131), std::pair(150, 180), std::pair(240, 299)})
        for (int y = first; y <= last; ++y)
            std::memcpy(picture.scanLine(y), picture.constScanLine(y - 1), std::size_t(picture.bytesPerLine()));
    return picture;
}

// Bands deflated apart are one stream to every reader, whatever blocks they end in: a photo's noise (stored
// blocks), text and flat panels (dynamic codes), one colour, runs of repeated rows (blocks of their own) at a
// band's start and end and across bands, a band of a single row, more bands than cores.
TEST(PngFileWriterTest, BandsDeflatedApartAreOneStreamToEveryReader)
{
    QImage noise(797, 203, QImage::Format_RGB32);
    QRandomGenerator random(3);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.generate() | 0xFF000000u);
    QImage flat(640, 64, QImage::Format_RGB32);
    flat.fill(QColor(0x20, 0x24, 0x2B));
    const QImage pictures[] = {
        test::desktopPicture(), noise,           flat, test::patternPicture(QSize(643, 5)), repeatingRows(643),
        repeatingRows(87),      repeatingRows(1)};
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("capture.png"));
    for (const QImage& picture : pictures) {
        const QByteArray whole = PngFileWriter::encode(picture, {2, Filter::Up, 1});
        for (const int bands : {2, 3, 5, 16, picture.height()}) {
            SCOPED_TRACE(testing::Message()
                         << picture.width() << "x" << picture.height() << " in " << bands << " bands");
            const QByteArray banded = PngFileWriter::encode(picture, {2, Filter::Up, bands});
            EXPECT_EQ(QImage::fromData(banded).convertToFormat(QImage::Format_RGB888),
                      picture.convertToFormat(QImage::Format_RGB888));
            EXPECT_EQ(inflatedRows(banded, (qsizetype(picture.width()) * 3 + 1) * picture.height()).size(),
                      (qsizetype(picture.width()) * 3 + 1) * picture.height());
            // Each band costs its empty block, its own codes' table and what it could not share with the band
            // before.
            EXPECT_LE(banded.size(), whole.size() + whole.size() / 50 + 40 * bands);
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PngFileWriter::encode(picture, {2, Filter::Up, 7}));
        file.close();
        if (const std::optional<QByteArray> other = readByImageMagick(path)) {
            EXPECT_EQ(*other, rgbBytes(picture));
        }
    }
}

TEST(PngFileWriterTest, FailuresNameThePathAndLeaveNoFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("capture.png"));
    EXPECT_THROW(PngFileWriter::write(QImage(), path), std::runtime_error);
    EXPECT_FALSE(QFile::exists(path));

    const QString missing = folder.filePath(QStringLiteral("no/such/folder/capture.png"));
    try {
        PngFileWriter::write(test::patternPicture(QSize(8, 8)), missing);
        ADD_FAILURE() << "wrote into a missing folder";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(missing.toStdString()), std::string::npos) << error.what();
    }
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());

    // Written, but its name cannot be had (a folder holds it): the written file goes too.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("taken.png/inside")));
    EXPECT_THROW(PngFileWriter::write(test::patternPicture(QSize(8, 8)), folder.filePath(QStringLiteral("taken.png"))),
                 std::runtime_error);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // A capture of the same name is replaced, and what is kept is the owner's alone.
    PngFileWriter::write(test::patternPicture(QSize(8, 8)), path);
    PngFileWriter::write(test::patternPicture(QSize(9, 9)), path);
    EXPECT_EQ(QImage(path).size(), QSize(9, 9));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("capture.png")});
    test::expectPrivate(path);
}

} // namespace
} // namespace brevalo
