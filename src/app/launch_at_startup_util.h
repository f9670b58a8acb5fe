#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace brevalo {

class LaunchAtStartupService;

// Launch at login as the program uses it: registered under "brevalo_capture" with the running
// executable, and silent on systems without the service.
class LaunchAtStartupUtil {
public:
    static constexpr char appName[] = "brevalo_capture";

    LaunchAtStartupUtil(std::shared_ptr<LaunchAtStartupService> service, QString executablePath);

    bool isSupport() const;
    void init();
    // Turns launch at login on or off; does nothing where unsupported.
    QCoro::Task<> enable(bool on);
    // Whether launch at login is on; nothing where unsupported.
    QCoro::Task<std::optional<bool>> isEnable();

private:
    std::shared_ptr<LaunchAtStartupService> service_;
    QString executablePath_;
};

} // namespace brevalo
