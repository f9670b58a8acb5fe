#pragma once

#include <functional>
#include <memory>

namespace brevalo {

namespace rx {
class Scheduler;
}
class AppBloc;
class AppThemeState;
class HomeBloc;
class LaunchAtStartupUtil;
class LoginBloc;
class SelectAssetBloc;
class MessageCatalogue;
class Settings;

// What the composition root gives the views of one QML engine: the shared theme and catalogue, the clock
// of their timers, the settings, and for each screen the start of its state holder, which the page declares
// and owns, over what it is built from.
struct ViewServices {
    std::shared_ptr<rx::Scheduler> scheduler;
    std::shared_ptr<AppThemeState> theme;
    std::shared_ptr<MessageCatalogue> texts;
    std::shared_ptr<LaunchAtStartupUtil> launchAtStartup;
    // What the user sets; its rows say which of them the administrator sets instead.
    std::shared_ptr<Settings> settings;
    std::function<void(AppBloc&)> startApp;
    std::function<void(LoginBloc&)> startLogin;
    std::function<void(HomeBloc&)> startHome;
    std::function<void(SelectAssetBloc&)> startSelectAsset;
};

} // namespace brevalo
