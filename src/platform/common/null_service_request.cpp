#include "platform/platform_factory.h"

#include <QStringList>

#include <algorithm>

namespace brevalo {

bool nullServiceRequested(const QString& name)
{
    const QStringList requested = qEnvironmentVariable("BREVALO_NULL_SERVICES").split(u',', Qt::SkipEmptyParts);
    return std::any_of(requested.begin(), requested.end(),
                       [&name](const QString& entry) { return entry.trimmed() == name; });
}

} // namespace brevalo
