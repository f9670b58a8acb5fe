#pragma once

#include <QImage>
#include <QRect>

namespace brevalo {

// Whether a frame shows nothing worth putting on a sign: all of it one colour but for a pointer and a few
// stray pixels, as a blanked or disconnected screen gives. Anything more is content, however little of the
// frame it covers: a white notice with a few lines of text, a dark board with one line on it.
//
// What tells content from nothing is not how much of the frame differs from its main colour (a notice's text
// is under 2 % of it) but what the differing pixels form: text and lines are many separate marks, or one
// that is larger than a pointer; a pointer is one small mark, a stray pixel a tiny one.
class BlankFrame {
public:
    // How far a pixel may lie from the frame's main colour, in levels of 256 in every channel, and still be
    // that colour: a video's grain or a dithered fill keeps a black screen black.
    static constexpr int tolerance = 16;
    // A mark of at most this many pixels is a stray (a dead pixel, a driver's leftover), and a frame may have
    // this many of them.
    static constexpr int strayPixels = 4;
    static constexpr int maxStrays = 16;
    // One mark no wider and no higher than this (in the frame's pixels) is a pointer, also a large one.
    static constexpr int pointerExtent = 64;

    struct Judgement {
        bool blank = true;
        // Pixels away from the main colour, counted until they are plainly more than a pointer and strays.
        qint64 others = 0;
        // Marks larger than a stray, and strays.
        int marks = 0;
        int strays = 0;
        // The largest mark's bounds.
        QRect largest;
    };

    // Every pixel is looked at (a line of small text is a few hundred of them), but those of `leftOut` (the
    // program's own window on screen, say); a null frame is blank.
    static Judgement judge(const QImage& frame, const QRect& leftOut = {});
    static bool isBlank(const QImage& frame, const QRect& leftOut = {}) { return judge(frame, leftOut).blank; }
};

} // namespace brevalo
