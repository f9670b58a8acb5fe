#include "platform/display_choice.h"

#include <algorithm>

namespace brevalo {

DisplayPick pickDisplay(const QList<DisplayInfo>& connected, const std::optional<DisplayIdentity>& chosen)
{
    DisplayPick pick;
    if (chosen) {
        const auto find = [&](auto matches) -> std::optional<DisplayInfo> {
            const auto found = std::find_if(connected.begin(), connected.end(), matches);
            return found == connected.end() ? std::nullopt : std::optional<DisplayInfo>(*found);
        };
        const DisplayIdentity& wanted = *chosen;
        pick.display = find([&](const DisplayInfo& info) { return info.identity.name == wanted.name; });
        if (!pick.display && !wanted.serialNumber.isEmpty()) {
            pick.display = find([&](const DisplayInfo& info) {
                return info.identity.manufacturer == wanted.manufacturer && info.identity.model == wanted.model &&
                       info.identity.serialNumber == wanted.serialNumber;
            });
        }
        if (!pick.display && !wanted.model.isEmpty()) {
            const auto sameKind = [&](const DisplayInfo& info) {
                return info.identity.manufacturer == wanted.manufacturer && info.identity.model == wanted.model;
            };
            if (std::count_if(connected.begin(), connected.end(), sameKind) == 1)
                pick.display = find(sameKind);
        }
        if (pick.display)
            return pick;
        pick.missing = true;
    }
    const auto primary =
        std::find_if(connected.begin(), connected.end(), [](const DisplayInfo& info) { return info.primary; });
    if (primary != connected.end())
        pick.display = *primary;
    else if (!connected.isEmpty())
        pick.display = connected.first();
    return pick;
}

std::optional<DisplayInfo> findDisplay(const QList<DisplayInfo>& connected, const QString& name)
{
    const auto found = std::find_if(connected.begin(), connected.end(), [&name](const DisplayInfo& info) {
        return info.identity.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    return found == connected.end() ? std::nullopt : std::optional<DisplayInfo>(*found);
}

QString displayName(const DisplayIdentity& display)
{
    if (!display.name.isEmpty())
        return display.name;
    return QString(display.manufacturer + u' ' + display.model).trimmed();
}

QString regionOutsideText(const QRect& region, const DisplayIdentity& display, const QSize& displaySize)
{
    const QString name = displayName(display);
    return QStringLiteral("region %1,%2 %3x%4 lies outside the display%5 (%6x%7)")
        .arg(QString::number(region.x()), QString::number(region.y()), QString::number(region.width()),
             QString::number(region.height()), name.isEmpty() ? QString() : QString(u' ' + name),
             QString::number(displaySize.width()), QString::number(displaySize.height()));
}

} // namespace brevalo
