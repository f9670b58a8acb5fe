#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace brevalo {

class LaunchAtStartupService;
class LocalDataSource;

// Launch at login as the program uses it: registered under "brevalo_capture" with the running
// executable, and silent on systems without the service.
class LaunchAtStartupUtil {
public:
    static constexpr char appName[] = "brevalo_capture";

    LaunchAtStartupUtil(std::shared_ptr<LaunchAtStartupService> service, QString executablePath);

    bool isSupport() const;
    // Tells the service the name and the executable; the other calls do it first if nobody did.
    void init();
    // Turns launch at login on or off; does nothing where unsupported.
    QCoro::Task<> enable(bool on);
    // Whether launch at login is on; nothing where unsupported.
    QCoro::Task<std::optional<bool>> isEnable();
    // On the program's first start (the window's or the command line's sign-in): turns launch at login on,
    // unless an entry for this executable is there already (a user's edit, or a switch the user turned off
    // before a preferences reset, stays), and stores that the first start happened. Launch at login is a
    // convenience: a failure is logged, never passed on, and the drawer's switch shows the truth.
    QCoro::Task<> registerOnFirstStart(LocalDataSource& local);

private:
    std::shared_ptr<LaunchAtStartupService> service_;
    QString executablePath_;
    bool setUp_ = false;
};

} // namespace brevalo
