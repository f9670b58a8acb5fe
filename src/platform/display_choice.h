#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

namespace brevalo {

// Which display feeds the sign, as the user or the administrator chose it: by what the display is, not by
// its place in a list, which a reboot, a hot-plug or a sleep may reorder.
struct DisplayIdentity {
    // The connector ("HDMI-1"), as the desktop names it.
    QString name;
    // From the monitor's EDID, where it has one; empty otherwise.
    QString manufacturer;
    QString model;
    QString serialNumber;

    bool operator==(const DisplayIdentity&) const = default;
};

// A connected display.
struct DisplayInfo {
    DisplayIdentity identity;
    // Where it is on the desktop, in native (physical) pixels.
    QRect pixels;
    bool primary = false;

    bool operator==(const DisplayInfo&) const = default;
};

// The display a capture takes: the chosen one when it is connected, otherwise the primary one, with
// `missing` set while a chosen display is absent.
struct DisplayPick {
    std::optional<DisplayInfo> display;
    bool missing = false;
    // The desktop asks the user which display to share (a portal): the program neither lists nor picks.
    bool chosenByDesktop = false;

    bool operator==(const DisplayPick&) const = default;
};

// What feeds the sign, as the user or the administrator set it: a display (none: the primary one) and a
// part of it (none: all of it), in the display's own native pixels.
struct DisplayChoice {
    std::optional<DisplayIdentity> display;
    std::optional<QRect> region;
    // The chosen display's size in native pixels when it was last seen: what a region is checked against
    // while the display is not connected. Absent until it has been seen.
    std::optional<QSize> displaySize;

    bool operator==(const DisplayChoice&) const = default;
};

// Finds the chosen display among the connected ones: the same connector first; then the same monitor on
// another connector (maker, model and serial number, when it reports a serial); then the only monitor of
// the same maker and model. Without a choice, or when none matches, the primary display (the first one when
// none is marked primary); nothing when none is connected.
DisplayPick pickDisplay(const QList<DisplayInfo>& connected, const std::optional<DisplayIdentity>& chosen);
// The connected display of that connector name, in any case.
std::optional<DisplayInfo> findDisplay(const QList<DisplayInfo>& connected, const QString& name);
// What names a display to a person: its connector ("HDMI-1"), else its maker and model; empty when it
// reports neither (a portal's stream).
QString displayName(const DisplayIdentity& display);
// "region 2000,1000 1280x720 lies outside the display DP-2 (1280x1024)", the display's name left out when it
// has none: what the command line and a failed capture say of a region the display does not hold.
QString regionOutsideText(const QRect& region, const DisplayIdentity& display, const QSize& displaySize);

} // namespace brevalo
