#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace brevalo {

// Starting the program when the user logs in.
class LaunchAtStartupService {
public:
    virtual ~LaunchAtStartupService() = default;

    // Whether this system has the service at all.
    virtual bool isSupported() const = 0;
    virtual void setup(const QString& appName, const QString& executablePath) = 0;
    virtual QCoro::Task<> enable() = 0;
    virtual QCoro::Task<> disable() = 0;
    virtual QCoro::Task<bool> isEnabled() = 0;
    // Whether an entry for this executable exists, on or switched off by the user: the first start leaves
    // such an entry as it is.
    virtual QCoro::Task<bool> isRegistered() { return isEnabled(); }
};

} // namespace brevalo
