#include "capture/png_file_writer.h"

#include <QFile>
#include <QSaveFile>

#include <png.h>

#include <stdexcept>
#include <vector>

namespace brevalo {
namespace {

[[noreturn]] void fail(const QString& path, const char* what)
{
    throw std::runtime_error(std::string(what) + ": " + path.toStdString());
}

void writeToDevice(png_structp png, png_bytep data, png_size_t length)
{
    auto* file = static_cast<QSaveFile*>(png_get_io_ptr(png));
    if (file->write(reinterpret_cast<const char*>(data), qint64(length)) != qint64(length))
        png_error(png, "write failed");
}

void flushDevice(png_structp) {}

} // namespace

void PngFileWriter::write(const QImage& image, const QString& path, const Settings& settings)
{
    const QImage rgb = image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull())
        fail(path, "Cannot encode an empty image");

    // A capture shows whatever was on the screen: readable by its owner only, as the log and the
    // preferences are.
    constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(path, "Cannot write the capture");
    file.setPermissions(ownerOnly);

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        fail(path, "Cannot start the PNG encoder");
    }
    std::vector<png_bytep> rows(std::size_t(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y)
        rows[std::size_t(y)] = const_cast<png_bytep>(rgb.constScanLine(y));

    // libpng reports errors by longjmp; nothing with a destructor is created between here and the end.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        file.cancelWriting();
        fail(path, "Cannot encode the capture");
    }
    png_set_write_fn(png, &file, writeToDevice, flushDevice);
    png_set_IHDR(png, info, png_uint_32(rgb.width()), png_uint_32(rgb.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, settings.compressionLevel);
    png_set_compression_strategy(png, settings.strategy);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, settings.filters);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);

    if (!file.commit())
        fail(path, "Cannot write the capture");
    QFile::setPermissions(path, ownerOnly);
}

} // namespace brevalo
