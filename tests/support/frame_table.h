#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

namespace brevalo::test {

// Screens as signs show them, rendered here with the system's fonts (or, for the photo, taken from a
// wallpaper), 1920 × 1080: what the blank check must never hold back and what the change check must see
// change. Each page comes with small edits a sign's content has (one digit of small text, a colour turning
// into another of the same grey, a line moved by a few pixels), and with the same screen under a video's
// noise, which is no change.
struct TableFrame {
    QString name;
    QImage image;
};

// Two frames of a video that shows the same page: each differs from the page by its own grain.
struct NoisyPair {
    QString name;
    QImage before;
    QImage after;
};

struct TablePage {
    QString name;
    QImage frame;
    // Each of these is a change of the page.
    QList<TableFrame> edits;
    // None of these is a change.
    QList<NoisyPair> noisy;
};

// The content pages: a notice, a status board of one line, a menu board, a dashboard in light and in dark,
// a terminal, a spreadsheet and a photo with a caption.
QList<TablePage> contentPages();
// Screens with nothing on them: colours, a pointer on a colour (with a few stray pixels), a colour under a
// video's grain.
QList<TableFrame> emptyFrames();

// The picture with every channel moved by noise of about `sigma` levels (normally spread, the same for a
// seed): a camera's or a video decoder's grain.
QImage withGrain(const QImage& picture, double sigma, unsigned seed);
// The picture as a JPEG of that quality shows it: blocks and ringing around edges.
QImage asJpeg(const QImage& picture, int quality);
// An arrow pointer of `height` pixels, black with a white outline, at the point.
void drawPointer(QImage& picture, QPoint at, int height = 24);
// Writes the frames to <build>/tests/screenshots/frames/ for a look.
void saveForLook(const QList<TablePage>& pages, const QList<TableFrame>& empty);

} // namespace brevalo::test
