// What a capture costs, each figure against baselines measured in the same run on a 3840x2160 Xvfb
// screen showing desktop-like content (a photo region, lines of text, flat panels):
//   build/release/bench/capture_bench
// 1. The capture step (grab to kept file on disk) at 3840 -> 1920, 3840 -> 3840 and 1920 -> 1920; and at
//    3840 -> 1920 as the pipeline runs it: the capture prepared when the window is hidden, 500 ms before.
// 2. The floor: a prepared shared-memory grab, the scale loop, and the fastest encode on one core whose file
//    is no larger than Qt's default PNG (ISA-L's deflate where it is installed, else libdeflate's, in one piece).
// 3. ImageMagick: import -window root -filter Point -resize 1920x.
// 4. Qt's default pipeline (Qt's grab, QImage::scaled, QImage::save) and the size of Qt's default PNG.
// 5. The longest stall of the UI thread during a whole capture cycle of the repository.

#include "capture/blank_frame.h"
#include "capture/frame_thumbnail.h"
#include "capture/nearest_neighbour_scaler.h"
#include "capture/png_file_writer.h"
#include "capture/screen_capturer_repository_impl.h"
#include "platform/common/qt_screen_capture_service.h"
#include "platform/linux/xcb_shm_screen_capture_service.h"
#include "stall_meter.h"
#include "support/await.h"
#include "support/private_xvfb.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <zlib.h>
#ifdef BREVALO_BENCH_ISAL
#include <isa-l/igzip_lib.h>
#endif

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace brevalo;

constexpr int runs = 7;

QImage desktop(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0xF3, 0xF4, 0xF6));
    QPainter painter(&image);
    // Flat panels: a task bar and a side bar.
    painter.fillRect(0, size.height() - 96, size.width(), 96, QColor(0x20, 0x24, 0x2B));
    painter.fillRect(0, 0, 640, size.height() - 96, QColor(0xE1, 0xE5, 0xEA));
    // A photo: smooth light with noise, as a picture has.
    QRandomGenerator random(42);
    const QRect photo(800, 120, 1800, 1200);
    for (int y = photo.top(); y <= photo.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = photo.left(); x <= photo.right(); ++x) {
            const int noise = int(random.bounded(24));
            line[x] = qRgb((x / 9 + noise) & 0xFF, (y / 6 + noise) & 0xFF, ((x + y) / 14 + noise) & 0xFF);
        }
    }
    // Text: lines of words in a document window.
    painter.setPen(Qt::black);
    QFont font(QStringLiteral("sans-serif"));
    font.setPixelSize(22);
    painter.setFont(font);
    for (int line = 0; line < 30; ++line)
        painter.drawText(2700, 160 + line * 34,
                         QStringLiteral("Quarterly figures %1: revenue up, costs steady, signage online").arg(line));
    return image;
}

double medianMs(const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void deflateRows(const QImage& rgb)
{
    std::vector<Bytef> out(compressBound(uLong(rgb.sizeInBytes())));
    uLongf length = uLongf(out.size());
    compress2(out.data(), &length, rgb.constBits(), uLong(rgb.sizeInBytes()), 1);
}

// The "up" filter's rows, as the PNG stream carries them.
std::vector<std::uint8_t> upFiltered(const QImage& rgb)
{
    const qsizetype rowBytes = qsizetype(rgb.width()) * 3;
    std::vector<std::uint8_t> rows(std::size_t((rowBytes + 1) * rgb.height()));
    for (int y = 0; y < rgb.height(); ++y) {
        std::uint8_t* out = rows.data() + (rowBytes + 1) * y;
        *out++ = 2;
        const std::uint8_t* row = rgb.constScanLine(y);
        const std::uint8_t* above = y > 0 ? rgb.constScanLine(y - 1) : nullptr;
        for (qsizetype i = 0; i < rowBytes; ++i)
            out[i] = above ? std::uint8_t(row[i] - above[i]) : row[i];
    }
    return rows;
}

// The bytes a PNG adds around its zlib stream: signature, header, the data chunk's frame, the end.
constexpr qint64 pngFrameBytes = 8 + 25 + 12 + 12;

// The floor's encode: the fastest on one core whose file is no larger than Qt's default PNG.
struct FloorEncode {
    std::string name;
    double ms = 0;
    double sizeRatio = 0;
};

FloorEncode floorEncode(const QImage& scaled, qint64 qtSize)
{
    const QImage rgb = scaled.convertToFormat(QImage::Format_RGB888);
    std::vector<FloorEncode> candidates;
    for (const int level : {1, 2, 3}) {
        const PngFileWriter::Settings settings{level, PngFileWriter::Filter::Up, 1};
        qint64 size = 0;
        const double ms = medianMs([&] { size = PngFileWriter::encode(rgb, settings).size(); });
        candidates.push_back({"libdeflate level " + std::to_string(level), ms, double(size) / double(qtSize)});
    }
#ifdef BREVALO_BENCH_ISAL
    for (const int level : {0, 1, 2, 3}) {
        std::vector<std::uint8_t> buffer(ISAL_DEF_LVL3_DEFAULT);
        std::vector<std::uint8_t> out;
        qint64 size = 0;
        const double ms = medianMs([&] {
            const std::vector<std::uint8_t> rows = upFiltered(rgb);
            out.resize(rows.size() + rows.size() / 8 + 65536);
            isal_zstream stream;
            isal_deflate_stateless_init(&stream);
            stream.level = std::uint32_t(level);
            stream.level_buf = buffer.data();
            stream.level_buf_size = std::uint32_t(buffer.size());
            stream.gzip_flag = IGZIP_ZLIB;
            stream.end_of_stream = 1;
            stream.next_in = const_cast<std::uint8_t*>(rows.data());
            stream.avail_in = std::uint32_t(rows.size());
            stream.next_out = out.data();
            stream.avail_out = std::uint32_t(out.size());
            size = isal_deflate_stateless(&stream) == COMP_OK ? qint64(stream.total_out) + pngFrameBytes : 0;
        });
        if (size > 0)
            candidates.push_back({"ISA-L level " + std::to_string(level), ms, double(size) / double(qtSize)});
    }
#endif
    FloorEncode best{"none no larger than Qt's", 0, 0};
    for (const FloorEncode& candidate : candidates) {
        std::printf("one-core encode, %s: %.1f ms, %.3fx Qt's size\n", candidate.name.c_str(), candidate.ms,
                    candidate.sizeRatio);
        if (candidate.sizeRatio <= 1.0 && (best.ms == 0 || candidate.ms < best.ms))
            best = candidate;
    }
    return best;
}

} // namespace

int main(int argc, char* argv[])
{
    const QSize screenSize(3840, 2160);
    test::PrivateXvfb xvfb(screenSize);
    if (!xvfb.started()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    qputenv("DISPLAY", xvfb.display());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    // Text needs the application's fonts, so the picture comes after it.
    xvfb.show(desktop(screenSize));

    XcbShmScreenCaptureService shm(xvfb.display());
    QTemporaryDir folder;
    const QString kept = folder.filePath(QStringLiteral("kept.png"));
    const QRect full(QPoint(0, 0), screenSize);
    const QRect hd(0, 0, 1920, 1080);

    const double step1920 = medianMs([&] { ScreenCapturerRepositoryImpl::keepCapture(shm.grab(full), kept, 1920); });
    const qint64 ourSize = QFileInfo(kept).size();
    const double step3840 = medianMs([&] { ScreenCapturerRepositoryImpl::keepCapture(shm.grab(full), kept, 3840); });
    const double stepHd = medianMs([&] { ScreenCapturerRepositoryImpl::keepCapture(shm.grab(hd), kept, 1920); });

    // As the pipeline runs it: prepared while the window goes away, then from the capture call to the kept
    // file. Only the second part is timed.
    std::vector<double> preparedTimes;
    std::vector<double> preparedGrabs;
    for (int i = 0; i < runs; ++i) {
        shm.prepareCapture();
        QThread::msleep(500);
        QElapsedTimer clock;
        clock.start();
        const QImage frame = test::await(shm.captureMainDisplay(), 30000);
        preparedGrabs.push_back(double(clock.nsecsElapsed()) / 1e6);
        ScreenCapturerRepositoryImpl::keepCapture(frame, kept, 1920);
        preparedTimes.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    const auto median = [](std::vector<double> times) {
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    };
    const double prepared1920 = median(preparedTimes);
    const double preparedGrab = median(preparedGrabs);

    const double grabOnly = medianMs([&] { shm.grab(full); });
    const QImage grabbed = shm.grab(full);
    const double scaleOnly = medianMs([&] { NearestNeighbourScaler::scale(grabbed, 1920); });
    std::printf("parts: shm grab %.1f ms, scale %.1f ms\n", grabOnly, scaleOnly);
    // The checks run on the scaled picture of every capture (on a 4K asset, the full one): the blank check
    // always, the thumbnail where only changes go up. The blank check reads every pixel of a screen that is
    // one colour (its worst case) and stops early on content.
    const QImage scaledOnce = NearestNeighbourScaler::scale(grabbed, 1920);
    QImage black = grabbed;
    black.fill(Qt::black);
    const QImage blackScaled = NearestNeighbourScaler::scale(black, 1920);
    const double blank1920 = medianMs([&] { BlankFrame::isBlank(scaledOnce); });
    const double blank3840 = medianMs([&] { BlankFrame::isBlank(grabbed); });
    const double blackBlank1920 = medianMs([&] { BlankFrame::isBlank(blackScaled); });
    const double blackBlank3840 = medianMs([&] { BlankFrame::isBlank(black); });
    const double thumbnail1920 = medianMs([&] { FrameThumbnail::of(scaledOnce); });
    const double thumbnail3840 = medianMs([&] { FrameThumbnail::of(grabbed); });
    std::printf(
        "checks on the 1920 picture: blank %.2f ms on the desktop, %.2f ms on a black screen, thumbnail %.2f ms "
        "= %.2fx, %.2fx and %.2fx the scale step\n",
        blank1920, blackBlank1920, thumbnail1920, blank1920 / scaleOnly, blackBlank1920 / scaleOnly,
        thumbnail1920 / scaleOnly);
    std::printf(
        "checks on the 3840 picture: blank %.2f ms on the desktop, %.2f ms on a black screen, thumbnail %.2f ms "
        "= %.2fx, %.2fx and %.2fx the scale step\n",
        blank3840, blackBlank3840, thumbnail3840, blank3840 / scaleOnly, blackBlank3840 / scaleOnly,
        thumbnail3840 / scaleOnly);

    const QString imported = folder.filePath(QStringLiteral("import.png"));
    const double magick = medianMs([&] {
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-filter"),
                           QStringLiteral("Point"), QStringLiteral("-resize"), QStringLiteral("1920x"), imported});
    });

    const QString qtFile = folder.filePath(QStringLiteral("qt.png"));
    const double qtPipeline = medianMs([&] {
        QtScreenCaptureService::grabPrimaryScreen()
            .scaled(1920, 1080, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .save(qtFile, "PNG");
    });
    // Qt's default PNG of exactly the image we keep.
    NearestNeighbourScaler::scale(shm.grab(full), 1920).save(qtFile, "PNG");
    const qint64 qtSize = QFileInfo(qtFile).size();

    // The floor: what the hardware takes on one core for the three steps that cannot be left out, each at its
    // fastest (a grab into a segment the server has already touched, the scale loop, the fastest encode
    // whose file is no larger than Qt's).
    const FloorEncode fastest = floorEncode(NearestNeighbourScaler::scale(grabbed, 1920), qtSize);
    const double floor = preparedGrab + scaleOnly + fastest.ms;
    std::printf("floor: prepared grab %.1f ms + scale %.1f ms + %s encode %.1f ms (%.3fx Qt's size) = %.1f ms\n",
                preparedGrab, scaleOnly, fastest.name.c_str(), fastest.ms, fastest.sizeRatio, floor);

    // The encoder's settings against each other, on the image we keep.
    const QImage scaled = NearestNeighbourScaler::scale(shm.grab(full), 1920);
    const QString trial = folder.filePath(QStringLiteral("trial.png"));
    using Filter = PngFileWriter::Filter;
    const std::pair<Filter, const char*> filters[] = {
        {Filter::None, "none"}, {Filter::Sub, "sub"}, {Filter::Up, "up"}, {Filter::Paeth, "paeth"}};
    for (const int level : {1, 2, 3, 6}) {
        for (const auto& [filter, name] : filters) {
            const PngFileWriter::Settings settings{level, filter};
            const double ms = medianMs([&] { PngFileWriter::write(scaled, trial, settings); });
            std::printf("png level %d filter %s: %.1f ms, %.3fx Qt's size\n", level, name, ms,
                        double(QFileInfo(trial).size()) / double(qtSize));
        }
    }
    // The whole encode (filter, deflate, chunks) against zlib's level-1 deflate of the same rows alone.
    const QImage scaledRgb = scaled.convertToFormat(QImage::Format_RGB888);
    const double encodeNow = medianMs([&] { PngFileWriter::encode(scaledRgb); });
    const double encodeZlib = medianMs([&] { deflateRows(scaledRgb); });
    std::printf("encode alone: %.1f ms = %.2fx a zlib level-1 deflate of the rows (%.1f ms)\n", encodeNow,
                encodeNow / encodeZlib, encodeZlib);

    // A whole cycle of the repository on the event loop, watched by a 1 ms timer.
    auto repository = std::make_shared<ScreenCapturerRepositoryImpl>(
        std::make_shared<XcbShmScreenCaptureService>(xvfb.display()), [&] { return folder.path(); },
        [] { return QDateTime::currentMSecsSinceEpoch(); });
    StallMeter meter;
    double stall = 0;
    for (int i = 0; i < runs; ++i) {
        meter.start();
        test::await(repository->captureScreen(QStringLiteral("bench"), 1920), 30000);
        stall = qMax(stall, meter.stopMs());
    }

    std::printf(
        "capture step 3840->1920, unprepared: %.1f ms = %.2fx the floor (%.1f ms), %.2fx ImageMagick (%.1f ms), "
        "%.2fx Qt's default pipeline (%.1f ms)\n",
        step1920, step1920 / floor, floor, step1920 / magick, magick, step1920 / qtPipeline, qtPipeline);
    std::printf("capture step 3840->1920 prepared 500 ms before (as the pipeline runs it): %.1f ms = %.2fx the floor, "
                "%.2fx ImageMagick\n",
                prepared1920, prepared1920 / floor, prepared1920 / magick);
    std::printf("capture step 3840->3840: %.1f ms; 1920->1920: %.1f ms\n", step3840, stepHd);
    std::printf("kept PNG: %lld bytes = %.3fx Qt's default PNG of the same image (%lld bytes)\n",
                static_cast<long long>(ourSize), double(ourSize) / double(qtSize), static_cast<long long>(qtSize));
    std::printf("longest UI-thread stall during a capture cycle: %.1f ms (target < 16 ms)\n", stall);
    return 0;
}
