#include "platform/linux/pipewire_frame.h"

#include "utils/log_categories.h"

#include <pipewire/pipewire.h>
#include <spa/buffer/meta.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

#include <linux/dma-buf.h>
#include <sys/ioctl.h>
#include <sys/mman.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <mutex>
#include <system_error>

namespace brevalo {

QImage convertFrame(const FrameView& frame)
{
    if (!frame.data || frame.width <= 0 || frame.height <= 0)
        return {};
    const qsizetype rowBytes = qsizetype(frame.width) * 4;
    const qsizetype stride = frame.stride > 0 ? qsizetype(frame.stride) : rowBytes;
    if (stride < rowBytes || frame.size < stride * (frame.height - 1) + rowBytes)
        return {};
    const QRect whole(0, 0, frame.width, frame.height);
    const QRect area = frame.crop.isEmpty() ? whole : frame.crop.intersected(whole);
    if (area.isEmpty())
        return {};

    // Byte offsets of red, green and blue within a pixel.
    int red = 2, green = 1, blue = 0;
    switch (frame.layout) {
    case PixelLayout::BGRx:
        break;
    case PixelLayout::RGBx:
        red = 0, blue = 2;
        break;
    case PixelLayout::xRGB:
        red = 1, green = 2, blue = 3;
        break;
    case PixelLayout::xBGR:
        red = 3, green = 2, blue = 1;
        break;
    }

    QImage image(area.size(), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    for (int y = 0; y < area.height(); ++y) {
        const uchar* source = frame.data + (area.y() + y) * stride + qsizetype(area.x()) * 4;
        auto* target = reinterpret_cast<QRgb*>(image.scanLine(y));
        // The fourth byte is padding in most frames and may be anything: the picture is made opaque.
        for (int x = 0; x < area.width(); ++x, source += 4)
            target[x] = qRgb(source[red], source[green], source[blue]);
    }
    return image;
}

namespace {

void initPipeWire()
{
    static std::once_flag once;
    std::call_once(once, [] { pw_init(nullptr, nullptr); });
}

std::optional<PixelLayout> layoutOf(spa_video_format format)
{
    switch (format) {
    case SPA_VIDEO_FORMAT_BGRx:
    case SPA_VIDEO_FORMAT_BGRA:
        return PixelLayout::BGRx;
    case SPA_VIDEO_FORMAT_RGBx:
    case SPA_VIDEO_FORMAT_RGBA:
        return PixelLayout::RGBx;
    case SPA_VIDEO_FORMAT_xRGB:
    case SPA_VIDEO_FORMAT_ARGB:
        return PixelLayout::xRGB;
    case SPA_VIDEO_FORMAT_xBGR:
    case SPA_VIDEO_FORMAT_ABGR:
        return PixelLayout::xBGR;
    default:
        return std::nullopt;
    }
}

// The formats a screen is offered in, any size and rate.
const spa_pod* formatParameter(spa_pod_builder* builder)
{
    spa_rectangle defaultSize{1920, 1080}, minimumSize{1, 1}, maximumSize{16384, 16384};
    spa_fraction defaultRate{30, 1}, minimumRate{0, 1}, maximumRate{1000, 1};
    return static_cast<const spa_pod*>(spa_pod_builder_add_object(
        builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType, SPA_POD_Id(SPA_MEDIA_TYPE_video),
        SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
        SPA_POD_CHOICE_ENUM_Id(9, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRA,
                               SPA_VIDEO_FORMAT_RGBx, SPA_VIDEO_FORMAT_RGBA, SPA_VIDEO_FORMAT_xRGB,
                               SPA_VIDEO_FORMAT_ARGB, SPA_VIDEO_FORMAT_xBGR, SPA_VIDEO_FORMAT_ABGR),
        SPA_FORMAT_VIDEO_size, SPA_POD_CHOICE_RANGE_Rectangle(&defaultSize, &minimumSize, &maximumSize),
        SPA_FORMAT_VIDEO_framerate, SPA_POD_CHOICE_RANGE_Fraction(&defaultRate, &minimumRate, &maximumRate)));
}

// A mapped DMA-BUF, for producers that hand out linear ones; read between the two sync calls.
class DmaBufMapping {
public:
    DmaBufMapping(int fd, std::size_t length) : fd_(fd), length_(length)
    {
        void* memory = mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0);
        if (memory == MAP_FAILED)
            return;
        memory_ = static_cast<const uchar*>(memory);
        sync(DMA_BUF_SYNC_START);
    }
    ~DmaBufMapping()
    {
        if (!memory_)
            return;
        sync(DMA_BUF_SYNC_END);
        munmap(const_cast<uchar*>(memory_), length_);
    }
    DmaBufMapping(const DmaBufMapping&) = delete;
    DmaBufMapping& operator=(const DmaBufMapping&) = delete;

    const uchar* memory() const { return memory_; }

private:
    void sync(std::uint64_t flags) const
    {
        dma_buf_sync request{flags | DMA_BUF_SYNC_READ};
        ioctl(fd_, DMA_BUF_IOCTL_SYNC, &request);
    }

    int fd_;
    std::size_t length_;
    const uchar* memory_ = nullptr;
};

} // namespace

// What the stream's thread and its callers share.
struct PipeWireFrameStream::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    // The newest frame with a picture, and why there is none (or no more) when the stream ended.
    QImage image;
    QString failure;
    bool ended = false;
    bool stopping = false;
    // For the failure's text: whether a format was agreed, the buffers seen and those passed over.
    bool agreed = false;
    int buffers = 0;
    int skipped = 0;
    // Wakes the stream's loop to stop; set while the loop exists.
    pw_loop* loop = nullptr;
    spa_source* wake = nullptr;
};

namespace {

// The stream's side of it, on the stream's thread.
struct Grab {
    explicit Grab(PipeWireFrameStream::Shared& shared) : shared(shared) {}

    PipeWireFrameStream::Shared& shared;
    pw_stream* stream = nullptr;
    std::optional<PixelLayout> layout;
    spa_video_info_raw format{};
    bool ended = false;

    void fail(const QString& why)
    {
        ended = true;
        const std::lock_guard lock(shared.mutex);
        if (shared.ended)
            return;
        shared.failure = why;
        shared.ended = true;
        shared.changed.notify_all();
    }

    void keep(QImage image)
    {
        const std::lock_guard lock(shared.mutex);
        shared.image = std::move(image);
        shared.changed.notify_all();
    }

    void onFormat(const spa_pod* parameter)
    {
        uint32_t mediaType = 0, mediaSubtype = 0;
        if (!parameter || spa_format_parse(parameter, &mediaType, &mediaSubtype) < 0 ||
            mediaType != SPA_MEDIA_TYPE_video || mediaSubtype != SPA_MEDIA_SUBTYPE_raw ||
            spa_format_video_raw_parse(parameter, &format) < 0) {
            return;
        }
        layout = layoutOf(format.format);
        {
            const std::lock_guard lock(shared.mutex);
            shared.agreed = layout.has_value();
        }
        if (!layout) {
            fail(QStringLiteral("the stream offers pixel format %1, which is not read").arg(int(format.format)));
            return;
        }
        qCDebug(lcCapture) << "PipeWire frame format" << int(format.format) << format.size.width << "x"
                           << format.size.height;

        std::array<uint8_t, 1024> buffer{};
        spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer.data(), uint32_t(buffer.size()));
        const int dataTypes = (1 << SPA_DATA_MemPtr) | (1 << SPA_DATA_MemFd) | (1 << SPA_DATA_DmaBuf);
        std::array<const spa_pod*, 3> parameters{
            static_cast<const spa_pod*>(spa_pod_builder_add_object(
                &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_buffers,
                SPA_POD_CHOICE_RANGE_Int(4, 1, 32), SPA_PARAM_BUFFERS_blocks, SPA_POD_Int(1),
                SPA_PARAM_BUFFERS_dataType, SPA_POD_CHOICE_FLAGS_Int(dataTypes))),
            static_cast<const spa_pod*>(spa_pod_builder_add_object(
                &builder, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type, SPA_POD_Id(SPA_META_Header),
                SPA_PARAM_META_size, SPA_POD_Int(int(sizeof(spa_meta_header))))),
            static_cast<const spa_pod*>(spa_pod_builder_add_object(
                &builder, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type,
                SPA_POD_Id(SPA_META_VideoCrop), SPA_PARAM_META_size, SPA_POD_Int(int(sizeof(spa_meta_region))))),
        };
        pw_stream_update_params(stream, parameters.data(), uint32_t(parameters.size()));
    }

    void onProcess()
    {
        pw_buffer* buffer = pw_stream_dequeue_buffer(stream);
        if (!buffer)
            return;
        const bool taken = !ended && layout && take(buffer->buffer);
        {
            const std::lock_guard lock(shared.mutex);
            ++shared.buffers;
            if (!taken)
                ++shared.skipped;
        }
        pw_stream_queue_buffer(stream, buffer);
    }

    // Keeps the frame if it carries a picture (in place of the one before); otherwise waits for the next.
    bool take(spa_buffer* buffer)
    {
        if (buffer->n_datas < 1)
            return false;
        const auto* header = static_cast<const spa_meta_header*>(
            spa_buffer_find_meta_data(buffer, SPA_META_Header, sizeof(spa_meta_header)));
        if (header && (header->flags & SPA_META_HEADER_FLAG_CORRUPTED))
            return false;
        const spa_data& data = buffer->datas[0];
        if (!data.chunk || data.chunk->size == 0 || (data.chunk->flags & SPA_CHUNK_FLAG_CORRUPTED))
            return false;

        std::optional<DmaBufMapping> mapping;
        const uchar* memory = static_cast<const uchar*>(data.data);
        if (!memory && data.type == SPA_DATA_DmaBuf) {
            mapping.emplace(int(data.fd), std::size_t(data.mapoffset) + data.maxsize);
            if (!mapping->memory()) {
                fail(QStringLiteral("the stream's DMA-BUF cannot be mapped"));
                return false;
            }
            memory = mapping->memory() + data.mapoffset;
        }
        if (!memory) {
            fail(QStringLiteral("the stream's buffers cannot be read (type %1)").arg(data.type));
            return false;
        }
        const uint32_t offset = std::min(data.chunk->offset, data.maxsize);

        FrameView view;
        view.data = memory + offset;
        view.size = qsizetype(std::min(data.chunk->size, data.maxsize - offset));
        view.width = int(format.size.width);
        view.height = int(format.size.height);
        view.stride = std::max(0, int(data.chunk->stride));
        view.layout = *layout;
        const auto* crop = static_cast<const spa_meta_region*>(
            spa_buffer_find_meta_data(buffer, SPA_META_VideoCrop, sizeof(spa_meta_region)));
        if (crop && spa_meta_region_is_valid(crop)) {
            view.crop = QRect(crop->region.position.x, crop->region.position.y, int(crop->region.size.width),
                              int(crop->region.size.height));
        }
        QImage image = convertFrame(view);
        if (image.isNull()) {
            fail(QStringLiteral("the frame's size does not fit its buffer"));
            return false;
        }
        keep(std::move(image));
        return true;
    }
};

} // namespace

PipeWireFrameStream::PipeWireFrameStream(int pipeWireFd, std::uint32_t nodeId) : shared_(std::make_shared<Shared>())
{
    const int fd = fcntl(pipeWireFd, F_DUPFD_CLOEXEC, 3);
    if (fd < 0) {
        shared_->failure = QStringLiteral("no PipeWire connection");
        shared_->ended = true;
        return;
    }
    try {
        thread_ = std::thread([shared = shared_, fd, nodeId] { run(*shared, fd, nodeId); });
    } catch (const std::system_error&) {
        close(fd);
        shared_->failure = QStringLiteral("no thread for the PipeWire stream");
        shared_->ended = true;
    }
}

PipeWireFrameStream::~PipeWireFrameStream()
{
    if (!thread_.joinable())
        return;
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
        if (shared_->wake)
            pw_loop_signal_event(shared_->loop, shared_->wake);
    }
    thread_.join();
}

PipeWireGrab PipeWireFrameStream::newest(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(shared_->mutex);
    shared_->changed.wait_for(lock, timeout, [this] { return !shared_->image.isNull() || shared_->ended; });
    if (!shared_->image.isNull())
        return {shared_->image, {}};
    if (shared_->ended)
        return {{}, shared_->failure};
    return {{},
            QStringLiteral("no frame came within %1 ms (format %2, %3 buffers, %4 without a picture)")
                .arg(timeout.count())
                .arg(shared_->agreed ? QStringLiteral("agreed") : QStringLiteral("not agreed"))
                .arg(shared_->buffers)
                .arg(shared_->skipped)};
}

void PipeWireFrameStream::run(Shared& shared, int fd, std::uint32_t nodeId)
{
    initPipeWire();
    Grab grab(shared);

    pw_loop* loop = pw_loop_new(nullptr);
    pw_context* context = loop ? pw_context_new(loop, nullptr, 0) : nullptr;
    // The core owns the descriptor from here on, also when connecting fails.
    pw_core* core = context ? pw_context_connect_fd(context, fd, nullptr, 0) : nullptr;
    if (!core) {
        if (context)
            pw_context_destroy(context);
        else
            close(fd);
        if (loop)
            pw_loop_destroy(loop);
        grab.fail(QStringLiteral("cannot connect to PipeWire"));
        return;
    }
    pw_loop_enter(loop);
    // Signalled by the destructor: the loop sleeps until the stream has something, or it is to stop.
    {
        const std::lock_guard lock(shared.mutex);
        shared.loop = loop;
        shared.wake = pw_loop_add_event(
            loop, [](void*, uint64_t) {}, nullptr);
    }

    spa_hook coreListener{};
    pw_core_events coreEvents{};
    coreEvents.version = PW_VERSION_CORE_EVENTS;
    coreEvents.error = [](void* self, uint32_t id, int, int, const char* message) {
        if (id == PW_ID_CORE)
            static_cast<Grab*>(self)->fail(QStringLiteral("PipeWire: %1").arg(QString::fromUtf8(message)));
    };
    // The method macro casts the C way.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
    pw_core_add_listener(core, &coreListener, &coreEvents, &grab);
#pragma GCC diagnostic pop

    grab.stream =
        pw_stream_new(core, "Brevalo Screen Capture",
                      pw_properties_new(PW_KEY_NODE_NAME, "brevalo-screen-capture", PW_KEY_MEDIA_TYPE, "Video",
                                        PW_KEY_MEDIA_CATEGORY, "Capture", PW_KEY_MEDIA_ROLE, "Screen", nullptr));
    spa_hook streamListener{};
    pw_stream_events streamEvents{};
    streamEvents.version = PW_VERSION_STREAM_EVENTS;
    streamEvents.state_changed = [](void* self, pw_stream_state, pw_stream_state state, const char* error) {
        if (state == PW_STREAM_STATE_ERROR || state == PW_STREAM_STATE_UNCONNECTED) {
            static_cast<Grab*>(self)->fail(QStringLiteral("the stream ended: %1")
                                               .arg(error ? QString::fromUtf8(error) : QStringLiteral("closed")));
        }
    };
    streamEvents.param_changed = [](void* self, uint32_t id, const spa_pod* parameter) {
        if (id == SPA_PARAM_Format)
            static_cast<Grab*>(self)->onFormat(parameter);
    };
    streamEvents.process = [](void* self) { static_cast<Grab*>(self)->onProcess(); };

    std::array<uint8_t, 1024> buffer{};
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer.data(), uint32_t(buffer.size()));
    const spa_pod* format = formatParameter(&builder);
    if (grab.stream) {
        pw_stream_add_listener(grab.stream, &streamListener, &streamEvents, &grab);
        // Frames come only from the node asked for. Without DONT_RECONNECT the session manager links a stream
        // whose node it cannot find (or that goes away, or that a patchbay unlinks) to whatever source it
        // likes best, and the picture of another screen or a test pattern would go to the sign; with it, the
        // stream is ended instead and the capture fails.
        const auto flags =
            pw_stream_flags(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS | PW_STREAM_FLAG_DONT_RECONNECT);
        if (pw_stream_connect(grab.stream, PW_DIRECTION_INPUT, nodeId, flags, &format, 1) < 0)
            grab.fail(QStringLiteral("cannot open the stream of node %1").arg(nodeId));
    } else {
        grab.fail(QStringLiteral("cannot make a PipeWire stream"));
    }

    const auto stopping = [&shared] {
        const std::lock_guard lock(shared.mutex);
        return shared.stopping;
    };
    while (!grab.ended && !stopping())
        pw_loop_iterate(loop, -1);

    if (grab.stream) {
        spa_hook_remove(&streamListener);
        pw_stream_disconnect(grab.stream);
        pw_stream_destroy(grab.stream);
    }
    spa_hook_remove(&coreListener);
    pw_core_disconnect(core);
    {
        const std::lock_guard lock(shared.mutex);
        pw_loop_destroy_source(loop, shared.wake);
        shared.wake = nullptr;
        shared.loop = nullptr;
        if (!shared.ended) {
            shared.ended = true;
            shared.failure = QStringLiteral("the stream was closed");
            shared.changed.notify_all();
        }
    }
    pw_loop_leave(loop);
    pw_context_destroy(context);
    pw_loop_destroy(loop);
}

PipeWireGrab grabPipeWireFrame(int pipeWireFd, std::uint32_t nodeId, std::chrono::milliseconds timeout)
{
    return PipeWireFrameStream(pipeWireFd, nodeId).newest(timeout);
}

} // namespace brevalo
