#include "support/frame_table.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace brevalo::test {
namespace {

constexpr QSize frameSize(1920, 1080);

// The edits a page is drawn with; each page decides what its digit, its colour and its moved line are.
enum class Edit { None, Digit, Colour, Moved };

// Two colours of the same grey (BT.601, as the eye weighs them), for a status that turns from one to the
// other: only the hue tells them apart.
const QColor alertRed(214, 48, 48);
const QColor okGreen(38, 140, 40);
const QColor cellPink(244, 199, 195);
const QColor cellGreen(202, 224, 182);

QFont font(int pixels, bool bold = false, const QString& family = QStringLiteral("DejaVu Sans"))
{
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

QImage canvas(QColor background)
{
    QImage image(frameSize, QImage::Format_RGB32);
    image.fill(background);
    return image;
}

void prepare(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
}

void text(QPainter& painter, QPoint baseline, const QString& line, const QFont& f, QColor colour)
{
    painter.setFont(f);
    painter.setPen(colour);
    painter.drawText(baseline, line);
}

// A white notice: a title and a few lines of text, well under 2 % of it not white.
QImage notice(Edit edit)
{
    QImage image = canvas(Qt::white);
    QPainter painter(&image);
    prepare(painter);
    text(painter, {200, 220}, QStringLiteral("Notice: lift maintenance"), font(44, true), QColor(0x21, 0x21, 0x21));
    const QString lines[] = {
        QStringLiteral("The lifts in the east wing are out of service on Thursday from 8:00 to 12:00."),
        QStringLiteral("Please use the stairs or the lifts of the west wing meanwhile."),
        QStringLiteral("Deliveries are taken at the west entrance."),
    };
    for (int i = 0; i < 3; ++i) {
        const int moved = edit == Edit::Moved && i == 1 ? 3 : 0;
        text(painter, {200, 320 + i * 44 + moved}, lines[i], font(24), QColor(0x33, 0x33, 0x33));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(edit == Edit::Colour ? okGreen : alertRed);
    painter.drawEllipse(QRect(200, 470, 14, 14));
    text(painter, {224, 483}, QStringLiteral("East wing lifts"), font(16), QColor(0x33, 0x33, 0x33));
    text(painter, {200, 560},
         edit == Edit::Digit ? QStringLiteral("Facilities desk, extension 4419")
                             : QStringLiteral("Facilities desk, extension 4410"),
         font(16), QColor(0x66, 0x66, 0x66));
    return image;
}

// A dark status board with one line on it.
QImage statusBoard(Edit edit)
{
    QImage image = canvas(QColor(0x10, 0x12, 0x16));
    QPainter painter(&image);
    prepare(painter);
    const int y = edit == Edit::Moved ? 544 : 540;
    painter.setPen(Qt::NoPen);
    painter.setBrush(edit == Edit::Colour ? okGreen : alertRed);
    painter.drawEllipse(QRect(520, y - 22, 24, 24));
    text(painter, {560, y},
         edit == Edit::Digit ? QStringLiteral("Next train to the airport 14:06, platform 2")
                             : QStringLiteral("Next train to the airport 14:05, platform 2"),
         font(32), QColor(0xE8, 0xE8, 0xE8));
    return image;
}

// A café's menu board: headings, items, prices and small notes.
QImage menuBoard(Edit edit)
{
    QImage image = canvas(QColor(0x1F, 0x3B, 0x2D));
    QPainter painter(&image);
    prepare(painter);
    text(painter, {160, 160}, QStringLiteral("Today"), font(64, true), QColor(0xF5, 0xEF, 0xE0));
    const char* items[] = {"Tomato soup", "Lentil stew", "Grilled halloumi", "Roast chicken",
                           "Apple cake",  "Lemon tart",  "Espresso",         "Mint tea"};
    for (int i = 0; i < 8; ++i) {
        const int y = 280 + i * 90 + (edit == Edit::Moved && i == 5 ? 3 : 0);
        text(painter, {160, y}, QString::fromLatin1(items[i]), font(30), QColor(0xF5, 0xEF, 0xE0));
        text(painter, {900, y}, QStringLiteral("%1.50").arg(3 + i % 5), font(30), QColor(0xF5, 0xEF, 0xE0));
        const int calories = 180 + i * 35;
        text(painter, {160, y + 28},
             QStringLiteral("%1 kcal, made here").arg(edit == Edit::Digit && i == 2 ? calories + 8 : calories),
             font(14), QColor(0xB8, 0xC4, 0xB0));
        if (i % 3 == 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(edit == Edit::Colour && i == 3 ? alertRed : okGreen);
            painter.drawRoundedRect(QRect(1060, y - 22, 80, 26), 6, 6);
            text(painter, {1072, y - 3}, QStringLiteral("vegan"), font(16), Qt::white);
        }
    }
    return image;
}

// Operations figures in cards: labels, large figures, small deltas, sparklines and a status tile.
QImage dashboard(Edit edit, bool dark)
{
    const QColor background = dark ? QColor(0x12, 0x14, 0x18) : QColor(0xF1, 0xF3, 0xF6);
    const QColor card = dark ? QColor(0x1C, 0x20, 0x26) : Qt::white;
    const QColor ink = dark ? QColor(0xE6, 0xE8, 0xEB) : QColor(0x1D, 0x23, 0x2B);
    const QColor muted = dark ? QColor(0x93, 0x9A, 0xA5) : QColor(0x5F, 0x67, 0x73);
    QImage image = canvas(background);
    QPainter painter(&image);
    prepare(painter);
    text(painter, {48, 72}, QStringLiteral("Operations"), font(32, true), ink);
    const char* labels[] = {"Orders", "Returns", "Tickets", "Uptime", "Visitors", "Revenue", "Queue", "Status"};
    for (int index = 0; index < 8; ++index) {
        const QRect tile(48 + (index % 4) * 462, 120 + (index / 4) * 470, 438, 440);
        painter.setPen(Qt::NoPen);
        const bool status = index == 7;
        painter.setBrush(status ? (edit == Edit::Colour ? okGreen : alertRed) : card);
        painter.drawRoundedRect(tile, 10, 10);
        const QColor labelColour = status ? Qt::white : muted;
        text(painter, tile.topLeft() + QPoint(24, 40), QString::fromLatin1(labels[index]), font(16), labelColour);
        if (status) {
            text(painter, tile.topLeft() + QPoint(24, 120), QStringLiteral("Line 3"), font(48, true), Qt::white);
            continue;
        }
        text(painter, tile.topLeft() + QPoint(24, 110), QStringLiteral("%1,%2").arg(1 + index).arg(284 + index * 37),
             font(48, true), ink);
        // 12 px: the smallest text a sign shows. 3 and 8 differ in two short strokes.
        const int orders = 1283 + index;
        text(
            painter, tile.topLeft() + QPoint(24, 150),
            QStringLiteral("%1 today, +2.%2 %").arg(edit == Edit::Digit && index == 0 ? orders + 5 : orders).arg(index),
            font(12), muted);
        QPolygonF spark;
        const int lift = edit == Edit::Moved && index == 2 ? 2 : 0;
        for (int x = 0; x <= 380; x += 20)
            spark << QPointF(tile.left() + 28 + x, tile.bottom() - 60 - lift - ((x * 37 + index * 29) % 140));
        painter.setPen(QPen(dark ? QColor(0x4C, 0xAF, 0x50) : QColor(0x1E, 0x88, 0xE5), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(spark);
    }
    return image;
}

// A terminal with a log scrolling by: small monospaced text, a few words in colour.
QImage terminal(Edit edit)
{
    QImage image = canvas(QColor(0x1E, 0x1E, 0x1E));
    QPainter painter(&image);
    prepare(painter);
    const QFont mono = font(14, false, QStringLiteral("DejaVu Sans Mono"));
    for (int line = 0; line < 50; ++line) {
        const int y = 28 + line * 20;
        const int second = 10 + line % 50;
        const QString time = QStringLiteral("12:04:%1").arg(edit == Edit::Digit && line == 21 ? second + 1 : second);
        text(painter, {16, y}, time, mono, QColor(0x8A, 0x8A, 0x8A));
        const bool failed = line % 9 == 4;
        QColor state = failed ? alertRed : okGreen;
        if (edit == Edit::Colour && line == 13)
            state = okGreen;
        text(painter, {120, y}, failed ? QStringLiteral("FAILED") : QStringLiteral("ok    "), mono, state);
        text(painter, {200, y},
             QStringLiteral("sync job %1: %2 records from store-%3").arg(line).arg(line * 137).arg(line % 7), mono,
             QColor(0xD0, 0xD0, 0xD0));
    }
    const int promptY = edit == Edit::Moved ? 1064 : 1044;
    text(painter, {16, promptY}, QStringLiteral("ops@kiosk:~$ "), mono, QColor(0x8A, 0xE2, 0x34));
    return image;
}

// A spreadsheet: a grid of thin lines, a header, figures in small type, cells coloured by a rule.
QImage spreadsheet(Edit edit)
{
    QImage image = canvas(Qt::white);
    QPainter painter(&image);
    prepare(painter);
    const int columns = 16;
    const int rows = 40;
    painter.fillRect(QRect(0, 0, 1920, 26), QColor(0xF3, 0xF3, 0xF3));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QRect cell(column * 120, row * 26, 120, 26);
            if (row > 0 && column == 5 && row % 4 == 1) {
                QColor fill = row % 8 == 1 ? cellPink : cellGreen;
                if (edit == Edit::Colour && row == 9)
                    fill = cellGreen;
                painter.fillRect(cell, fill);
            }
            painter.setPen(QColor(0xD0, 0xD0, 0xD0));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(cell);
            QString value;
            if (row == 0)
                value = QString(QChar(u'A' + column));
            else
                value = QStringLiteral("%1").arg((row * 7919 + column * 104729) % 9000 + 1000);
            if (edit == Edit::Digit && row == 17 && column == 3)
                value[3] = value[3] == u'1' ? u'7' : u'1';
            painter.setFont(font(13, row == 0));
            painter.setPen(QColor(0x20, 0x20, 0x20));
            painter.drawText(cell.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignRight, value);
        }
    }
    // The total's rule: a thicker line under a row.
    const int ruleRow = edit == Edit::Moved ? 31 : 30;
    painter.fillRect(QRect(0, ruleRow * 26 - 1, 1920, 2), QColor(0x20, 0x20, 0x20));
    return image;
}

// A photo, as a sign shows one behind a caption: a misty lake at dusk, mostly smooth dark blues, where a
// check of colours alone could see nothing.
QImage photo(Edit edit)
{
    QImage image = QImage(QStringLiteral(":/frames/darkest_hour.jpg")).convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return image;
    QPainter painter(&image);
    prepare(painter);
    const int y = edit == Edit::Moved ? 1002 : 1000;
    painter.setPen(Qt::NoPen);
    painter.setBrush(edit == Edit::Colour ? okGreen : alertRed);
    painter.drawEllipse(QRect(64, y - 14, 16, 16));
    text(painter, {92, y},
         edit == Edit::Digit ? QStringLiteral("Lakeside, 5 °C, sunset 15:42")
                             : QStringLiteral("Lakeside, 4 °C, sunset 15:42"),
         font(16), QColor(0xF0, 0xF0, 0xF0));
    return image;
}

TablePage page(const QString& name, const std::function<QImage(Edit)>& draw)
{
    TablePage result;
    result.name = name;
    result.frame = draw(Edit::None);
    result.edits = {{QStringLiteral("digit"), draw(Edit::Digit)},
                    {QStringLiteral("colour at equal grey"), draw(Edit::Colour)},
                    {QStringLiteral("moved line"), draw(Edit::Moved)}};
    // A video's frames of the same scene: grain of a few levels, and the scene with its grain through a
    // lossy codec, which rings around every edge.
    result.noisy = {
        {QStringLiteral("grain"), withGrain(result.frame, 3.0, 1), withGrain(result.frame, 3.0, 2)},
        {QStringLiteral("strong grain"), withGrain(result.frame, 5.0, 3), withGrain(result.frame, 5.0, 4)},
        {QStringLiteral("jpeg"), asJpeg(withGrain(result.frame, 2.0, 5), 80),
         asJpeg(withGrain(result.frame, 2.0, 6), 80)},
    };
    return result;
}

} // namespace

QImage withGrain(const QImage& picture, double sigma, unsigned seed)
{
    QImage image = picture.convertToFormat(QImage::Format_RGB32);
    // Normally spread offsets drawn once, picked by a cheap generator: a frame needs six million of them.
    std::mt19937 random(seed);
    std::normal_distribution<double> normal(0.0, sigma);
    std::vector<int> offsets(65536);
    for (int& offset : offsets)
        offset = int(std::lround(normal(random)));
    quint32 state = seed * 2654435761u + 1;
    const auto next = [&] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return offsets[state & 0xFFFF];
    };
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const auto moved = [&](int level) { return std::clamp(level + next(), 0, 255); };
            line[x] = qRgb(moved(qRed(line[x])), moved(qGreen(line[x])), moved(qBlue(line[x])));
        }
    }
    return image;
}

QImage asJpeg(const QImage& picture, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG", quality);
    return QImage::fromData(bytes, "JPG").convertToFormat(QImage::Format_RGB32);
}

void drawPointer(QImage& picture, QPoint at, int height)
{
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal unit = height / 24.0;
    QPainterPath arrow;
    arrow.moveTo(0, 0);
    arrow.lineTo(0, 20 * unit);
    arrow.lineTo(5 * unit, 15 * unit);
    arrow.lineTo(9 * unit, 23 * unit);
    arrow.lineTo(12 * unit, 22 * unit);
    arrow.lineTo(8 * unit, 14 * unit);
    arrow.lineTo(14 * unit, 14 * unit);
    arrow.closeSubpath();
    painter.translate(at);
    painter.setPen(QPen(Qt::white, 1.5 * unit));
    painter.setBrush(Qt::black);
    painter.drawPath(arrow);
}

QList<TablePage> contentPages()
{
    // Drawn once per test program: several tests take the same table.
    static const QList<TablePage> pages = {
        page(QStringLiteral("notice"), notice),
        page(QStringLiteral("status board"), statusBoard),
        page(QStringLiteral("menu board"), menuBoard),
        page(QStringLiteral("dashboard, light"), [](Edit edit) { return dashboard(edit, false); }),
        page(QStringLiteral("dashboard, dark"), [](Edit edit) { return dashboard(edit, true); }),
        page(QStringLiteral("terminal"), terminal),
        page(QStringLiteral("spreadsheet"), spreadsheet),
        page(QStringLiteral("photo"), photo),
    };
    return pages;
}

QList<TableFrame> emptyFrames()
{
    const auto filled = [](QColor colour, QSize size = frameSize) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    };
    QImage pointerOnBlack = filled(Qt::black);
    drawPointer(pointerOnBlack, {960, 540});
    QImage pointerOnBlue = filled(QColor(0x1A, 0x23, 0x7E));
    drawPointer(pointerOnBlue, {1500, 200}, 48);
    // A pointer, and a few pixels a driver or a dead pixel leaves.
    QImage pointerAndStrays = filled(QColor(0x20, 0x20, 0x20));
    drawPointer(pointerAndStrays, {300, 700});
    for (const QPoint& stray : {QPoint(10, 10), QPoint(1900, 20), QPoint(700, 1070), QPoint(1200, 600)})
        pointerAndStrays.setPixel(stray, qRgb(0xFF, 0xFF, 0xFF));
    return {
        {QStringLiteral("black"), filled(Qt::black)},
        {QStringLiteral("white"), filled(Qt::white)},
        {QStringLiteral("blue"), filled(QColor(0x33, 0x66, 0x99))},
        {QStringLiteral("black, 4K"), filled(Qt::black, QSize(3840, 2160))},
        {QStringLiteral("pointer on black"), pointerOnBlack},
        {QStringLiteral("large pointer on blue"), pointerOnBlue},
        {QStringLiteral("pointer and stray pixels"), pointerAndStrays},
        {QStringLiteral("black under grain"), withGrain(filled(QColor(0x08, 0x08, 0x08)), 3.0, 3)},
        {QStringLiteral("grey as a JPEG"), asJpeg(withGrain(filled(QColor(0x80, 0x80, 0x80)), 2.0, 4), 80)},
    };
}

void saveForLook(const QList<TablePage>& pages, const QList<TableFrame>& empty)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/frames");
    QDir().mkpath(folder);
    const auto stem = [](QString name) {
        return name.replace(QStringLiteral(", "), QStringLiteral("_")).replace(u' ', u'_');
    };
    // Deflated lightly: they are for a look, and the best compression would take seconds.
    constexpr int quality = 90;
    for (const TablePage& p : pages) {
        p.frame.save(folder + u'/' + stem(p.name) + QStringLiteral(".png"), "PNG", quality);
        for (const TableFrame& edit : p.edits)
            edit.image.save(folder + u'/' + stem(p.name) + u'-' + stem(edit.name) + QStringLiteral(".png"), "PNG",
                            quality);
    }
    for (const TableFrame& frame : empty)
        frame.image.save(folder + QStringLiteral("/empty-") + stem(frame.name) + QStringLiteral(".png"), "PNG",
                         quality);
}

} // namespace brevalo::test
