#include "platform/linux/xcb_shm_screen_capture_service.h"

#include "platform/common/qt_displays.h"
#include "platform/common/qt_screen_capture_service.h"
#include "platform/linux/x11_damage_watch.h"
#include "utils/log_categories.h"

#include <QHash>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>
#include <xcb/randr.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace brevalo {

struct ShmSegment {
    int id = -1;
    void* memory = nullptr;
    std::size_t size = 0;
    // The X server's name for it while attached there; 0 when not.
    std::uint32_t attached = 0;
};

namespace {

void releaseSegment(void* info)
{
    auto* segment = static_cast<ShmSegment*>(info);
    shmdt(segment->memory);
    delete segment;
}

ShmSegment* allocateSegment(std::size_t size)
{
    auto* segment = new ShmSegment;
    segment->size = size;
    segment->id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (segment->id < 0) {
        delete segment;
        return nullptr;
    }
    segment->memory = shmat(segment->id, nullptr, 0);
    // Marked for removal at once: the segment goes with the last detach, also if we crash.
    shmctl(segment->id, IPC_RMID, nullptr);
    if (segment->memory == reinterpret_cast<void*>(-1)) {
        delete segment;
        return nullptr;
    }
    return segment;
}

bool attach(xcb_connection_t* connection, ShmSegment* segment)
{
    if (segment->attached)
        return true;
    const xcb_shm_seg_t seg = xcb_generate_id(connection);
    xcb_generic_error_t* error =
        xcb_request_check(connection, xcb_shm_attach_checked(connection, seg, std::uint32_t(segment->id), 0));
    if (error) {
        std::free(error);
        return false;
    }
    segment->attached = seg;
    return true;
}

void detach(xcb_connection_t* connection, ShmSegment* segment)
{
    if (!segment->attached)
        return;
    xcb_shm_detach(connection, segment->attached);
    xcb_flush(connection);
    segment->attached = 0;
}

// The server copies the area into the attached segment.
bool getImage(xcb_connection_t* connection, std::uint32_t root, const QRect& area, const ShmSegment* segment)
{
    xcb_generic_error_t* error = nullptr;
    xcb_shm_get_image_reply_t* reply = xcb_shm_get_image_reply(
        connection,
        xcb_shm_get_image(connection, root, std::int16_t(area.x()), std::int16_t(area.y()), std::uint16_t(area.width()),
                          std::uint16_t(area.height()), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, segment->attached, 0),
        &error);
    const bool ok = reply && !error && reply->depth == 24;
    std::free(reply);
    std::free(error);
    return ok;
}

// The server's writes fill the pages but not our page tables: the first read of each page would still fault,
// some 50 ms for a 4K frame, in the scaling that follows the capture. One read per page takes that here.
void touchPages(const ShmSegment& segment)
{
    const auto* bytes = static_cast<const volatile unsigned char*>(segment.memory);
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    unsigned char sum = 0;
    for (std::size_t offset = 0; offset < segment.size; offset += page)
        sum = sum + bytes[offset];
    (void)sum;
}

// The X server's own rectangles of its monitors by name, exact in native pixels (Qt's geometry of a scaled
// screen is rounded to logical pixels).
QHash<QString, QRect> monitorPixels(xcb_connection_t* connection, std::uint32_t root)
{
    QHash<QString, QRect> found;
    xcb_randr_get_monitors_reply_t* reply =
        xcb_randr_get_monitors_reply(connection, xcb_randr_get_monitors(connection, root, 1), nullptr);
    if (!reply)
        return found;
    for (auto monitors = xcb_randr_get_monitors_monitors_iterator(reply); monitors.rem;
         xcb_randr_monitor_info_next(&monitors)) {
        xcb_get_atom_name_reply_t* atom =
            xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, monitors.data->name), nullptr);
        if (atom)
            found.insert(QString::fromLatin1(xcb_get_atom_name_name(atom), xcb_get_atom_name_name_length(atom)),
                         QRect(monitors.data->x, monitors.data->y, monitors.data->width, monitors.data->height));
        std::free(atom);
    }
    std::free(reply);
    return found;
}

std::size_t frameBytes(const QRect& area)
{
    return std::size_t(area.width()) * 4 * std::size_t(area.height());
}

} // namespace

XcbShmScreenCaptureService::XcbShmScreenCaptureService(const QByteArray& display)
    : damage_(std::make_unique<X11DamageWatch>(display))
{
    // Our own connection: xcb is thread-safe, Qt's connection belongs to the UI thread's event handling.
    xcb_connection_t* connection = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        qCInfo(lcCapture) << "no X connection; Qt's grab captures";
        return;
    }
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection, &xcb_shm_id);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!shm || !shm->present || !screen || screen->root_depth != 24) {
        xcb_disconnect(connection);
        qCInfo(lcCapture) << "X shared memory unavailable; Qt's grab captures";
        return;
    }
    connection_ = connection;
    root_ = screen->root;
}

XcbShmScreenCaptureService::~XcbShmScreenCaptureService()
{
    // Preparations and releases use the connection: all of them end before the connection does, and the
    // last preparation is released here rather than by a continuation that could run after it.
    if (prepared_.isValid()) {
        prepared_.waitForFinished();
        if (ShmSegment* segment = prepared_.result()) {
            detach(connection_, segment);
            releaseSegment(segment);
        }
        prepared_ = {};
    }
    for (QFuture<void>& release : releases_)
        release.waitForFinished();
    if (grabbing_.isValid())
        grabbing_.waitForFinished();
    if (connection_)
        xcb_disconnect(connection_);
}

bool XcbShmScreenCaptureService::watchDrawing(std::function<void()> drawn)
{
    return damage_->watch(std::move(drawn));
}

void XcbShmScreenCaptureService::stopWatchingDrawing()
{
    damage_->stop();
}

void XcbShmScreenCaptureService::prepareCapture()
{
    releasePrepared();
    const QRect area = displayPixels();
    if (!connection_ || area.isEmpty())
        return;
    // Both sides' first touch of every page happens here, not in the capture: a throwaway grab while the
    // window goes away makes the X server fault in its mapping and fill ours, and the segment stays
    // attached for the capture that follows.
    prepared_ = QtConcurrent::run([connection = connection_, root = root_, area]() -> ShmSegment* {
        ShmSegment* segment = allocateSegment(frameBytes(area));
        if (segment && attach(connection, segment) && getImage(connection, root, area, segment))
            touchPages(*segment);
        return segment;
    });
}

void XcbShmScreenCaptureService::releasePrepared()
{
    if (!prepared_.isValid())
        return;
    // Never waits on the UI thread: the worker's result is released when it is there. The release is kept
    // so that the destructor can wait for it.
    std::erase_if(releases_, [](const QFuture<void>& release) { return release.isFinished(); });
    releases_.push_back(prepared_.then([connection = connection_](ShmSegment* segment) {
        if (!segment)
            return;
        detach(connection, segment);
        releaseSegment(segment);
    }));
    prepared_ = {};
}

QList<DisplayInfo> XcbShmScreenCaptureService::displays() const
{
    QList<DisplayInfo> displays = connectedDisplays();
    if (!connection_)
        return displays;
    const QHash<QString, QRect> exact = monitorPixels(connection_, root_);
    for (DisplayInfo& display : displays)
        if (const QRect pixels = exact.value(display.identity.name); !pixels.isEmpty())
            display.pixels = pixels;
    return displays;
}

DisplayPick XcbShmScreenCaptureService::currentDisplay() const
{
    return pickDisplay(displays(), chosen_);
}

QRect XcbShmScreenCaptureService::displayPixels()
{
    const DisplayPick pick = currentDisplay();
    if (pick.missing && !lastPick_.missing)
        qCWarning(lcCapture).noquote() << "the chosen display" << chosen_->name
                                       << "is not connected; the primary one is captured";
    lastPick_ = pick;
    return pick.display ? pick.display->pixels : QRect();
}

QImage XcbShmScreenCaptureService::grab(const QRect& area) const
{
    if (!connection_ || area.isEmpty())
        return {};
    return grabInto(connection_, root_, area, allocateSegment(frameBytes(area)));
}

QImage XcbShmScreenCaptureService::grabInto(xcb_connection_t* connection, unsigned int root, const QRect& area,
                                            ShmSegment* segment)
{
    if (!segment)
        return {};
    const qsizetype bytesPerLine = qsizetype(area.width()) * 4;
    const bool ok = attach(connection, segment) && getImage(connection, root, area, segment);
    detach(connection, segment);
    if (!ok) {
        releaseSegment(segment);
        return {};
    }
    // The image owns the mapping; it is released when the last copy of the image goes.
    return QImage(static_cast<uchar*>(segment->memory), area.width(), area.height(), bytesPerLine, QImage::Format_RGB32,
                  releaseSegment, segment);
}

QCoro::Task<QImage> XcbShmScreenCaptureService::captureMainDisplay()
{
    const QRect area = displayPixels();
    if (area.isEmpty())
        co_return QImage();
    if (connection_) {
        // The prepared segment, if it fits this screen (it may have changed since); else a fresh one.
        // The worker holds no pointer to this service, which may be gone (the program quitting) before
        // the grab ends; the destructor waits for it before it closes the connection.
        QFuture<ShmSegment*> prepared = std::exchange(prepared_, {});
        grabbing_ = QtConcurrent::run([connection = connection_, root = root_, area, prepared]() mutable {
            ShmSegment* segment = prepared.isValid() ? prepared.result() : nullptr;
            if (segment && segment->size != frameBytes(area)) {
                detach(connection, segment);
                releaseSegment(segment);
                segment = nullptr;
            }
            return grabInto(connection, root, area, segment ? segment : allocateSegment(frameBytes(area)));
        });
        QFuture<QImage> grabbing = grabbing_;
        QImage image = co_await grabbing;
        // A finished future keeps its result, and the result is the segment's mapping: a frame of the whole
        // display (14 MiB at 2560x1440) would stay mapped until the next capture.
        if (grabbing_.isFinished())
            grabbing_ = {};
        grabbing = {};
        if (!image.isNull())
            co_return image;
        qCWarning(lcCapture) << "shared-memory grab failed; using Qt's grab";
    }
    co_return QtScreenCaptureService::grabScreen(lastPick_.display ? lastPick_.display->identity.name : QString());
}

} // namespace brevalo
