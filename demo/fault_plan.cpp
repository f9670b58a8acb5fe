#include "fault_plan.h"

namespace brevalo::demo {

namespace {

constexpr std::pair<const char*, FaultPlan::Fault> kNames[] = {
    {"500", FaultPlan::Fault::ServerError},
    {"503", FaultPlan::Fault::Unavailable},
    {"hang", FaultPlan::Fault::Hang},
    {"drop", FaultPlan::Fault::Drop},
    {"malformed", FaultPlan::Fault::Malformed},
    {"socket-drop", FaultPlan::Fault::SocketDrop},
    {"refresh", FaultPlan::Fault::RefreshRefused},
    {"frames", FaultPlan::Fault::HostileFrames},
    {"deep", FaultPlan::Fault::Deep},
    {"trickle", FaultPlan::Fault::Trickle},
};

} // namespace

std::optional<FaultPlan> FaultPlan::parse(const QString& list, int every)
{
    if (every < 1)
        return std::nullopt;
    FaultPlan plan;
    plan.every_ = every;
    for (const QString& item : list.split(u',', Qt::SkipEmptyParts)) {
        const QStringList parts = item.trimmed().split(u':');
        const auto it = std::find_if(std::begin(kNames), std::end(kNames),
                                     [&](const auto& entry) { return parts[0] == QLatin1String(entry.first); });
        if (it == std::end(kNames) || parts.size() > 2)
            return std::nullopt;
        std::optional<int> limit;
        if (parts.size() == 2) {
            bool ok = false;
            limit = parts[1].toInt(&ok);
            if (!ok || *limit < 1)
                return std::nullopt;
        }
        plan.faults_.push_back({it->second, limit});
    }
    return plan;
}

std::optional<FaultPlan::Fault> FaultPlan::next(bool uploadOptions)
{
    if (!active() || ++requests_ % every_ != 0)
        return std::nullopt;
    for (std::size_t tried = 0; tried < faults_.size(); ++tried) {
        Entry& entry = faults_[position_++ % faults_.size()];
        if ((entry.left && *entry.left == 0) || (entry.fault == Fault::Trickle && !uploadOptions))
            continue;
        if (entry.left)
            --*entry.left;
        return entry.fault;
    }
    return std::nullopt;
}

int FaultPlan::injected() const
{
    int total = 0;
    for (const auto& [fault, count] : injected_)
        total += count;
    return total;
}

std::map<QString, int> FaultPlan::injectedByName() const
{
    std::map<QString, int> named;
    for (const auto& [fault, count] : injected_)
        named[nameOf(fault)] = count;
    return named;
}

QString FaultPlan::nameOf(Fault fault)
{
    for (const auto& [name, value] : kNames)
        if (value == fault)
            return QString::fromLatin1(name);
    return QString();
}

} // namespace brevalo::demo
