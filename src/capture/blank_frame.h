#pragma once

#include <QImage>

namespace brevalo {

// Whether a frame shows nothing worth putting on a sign: nearly all of it one colour, as a black screen
// locker, a screen that a driver blanked or a disconnected remote session give. A clock or a line of text
// on such a screen does not make it a picture; a dark dashboard with thin lines and figures is one.
class BlankFrame {
public:
    // The share of the frame that the most common colour (within a small tolerance) must reach.
    static constexpr double blankShare = 0.98;

    // Measured on at most about two million pixels of the frame, evenly spread, so that it costs a few
    // milliseconds even on a 4K frame; a null frame is blank.
    static bool isBlank(const QImage& frame);
    // The share of the sampled pixels within a tolerance (about 8 of 256 in each channel) of the most common
    // colour, between 0 and 1.
    static double dominantShare(const QImage& frame);
};

} // namespace brevalo
