#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

namespace brevalo {

// Where red, green and blue sit in a 4-byte pixel of a video frame (the fourth byte is padding or alpha,
// which a screen's picture does not need). Named by byte order in memory, as PipeWire names its formats.
enum class PixelLayout { BGRx, RGBx, xRGB, xBGR };

// One video frame in memory, as a stream hands it over.
struct FrameView {
    const uchar* data = nullptr;
    // Bytes readable from data.
    qsizetype size = 0;
    int width = 0;
    int height = 0;
    // Bytes from one row to the next; 0 when the frame did not say (rows are then packed).
    int stride = 0;
    PixelLayout layout = PixelLayout::BGRx;
    // The part of the frame that shows the screen (a compositor may pad its buffers); empty for all of it.
    QRect crop;
};

// The frame's visible part as an opaque 32-bit image, converted in one pass; a null image when the
// frame's geometry does not fit the bytes it came with.
QImage convertFrame(const FrameView& frame);

// The result of waiting for one frame.
struct PipeWireGrab {
    QImage image;
    // Why there is no image: the PipeWire error, or that no frame came in time.
    QString failure;
};

// A stream from one node, open on a thread of its own until destroyed: each frame with a picture replaces
// the one before it, converted, so that the newest is at hand the moment a capture wants it (a compositor
// takes tens of milliseconds to send the first frame of a new stream, and sends none while nothing moves).
class PipeWireFrameStream {
public:
    // Connects to PipeWire through the given connection (a descriptor the screen-cast portal handed out; it
    // is duplicated, the caller keeps its own) and opens the stream from the node.
    PipeWireFrameStream(int pipeWireFd, std::uint32_t nodeId);
    // Closes the stream and the connection.
    ~PipeWireFrameStream();
    PipeWireFrameStream(const PipeWireFrameStream&) = delete;
    PipeWireFrameStream& operator=(const PipeWireFrameStream&) = delete;

    // The newest frame, waiting up to the time-out for the first one; why there is none when none came or
    // the stream ended first. Blocks the calling thread.
    PipeWireGrab newest(std::chrono::milliseconds timeout);

    // What the stream's thread and its callers share.
    struct Shared;

private:
    static void run(Shared& shared, int fd, std::uint32_t nodeId);

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

// Connects to PipeWire through the given connection (a descriptor the screen-cast portal handed out; it
// is duplicated, the caller keeps its own), opens a stream from the node, waits for the first frame with
// picture data, converts it and closes everything again (a stream for one frame). Blocks the calling thread
// for at most the time-out: run it on a worker.
PipeWireGrab grabPipeWireFrame(int pipeWireFd, std::uint32_t nodeId, std::chrono::milliseconds timeout);

} // namespace brevalo
