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

// What the composition root gives the views of one QML engine: the shared theme and catalogue, the clock
// of their timers, and for each screen the start of its state holder, which the page declares and owns:
// the use cases it is built from, looked up anew for each page.
struct ViewServices {
    std::shared_ptr<rx::Scheduler> scheduler;
    std::shared_ptr<AppThemeState> theme;
    std::shared_ptr<MessageCatalogue> texts;
    std::shared_ptr<LaunchAtStartupUtil> launchAtStartup;
    // The administrator's choices, which the user cannot change.
    bool teamManaged = false;
    bool assetManaged = false;
    bool uploadBlankFramesManaged = false;
    bool uploadOnlyChangedManaged = false;
    // The display or the region: a region is in the pixels of one display.
    bool displayManaged = false;
    std::function<void(AppBloc&)> startApp;
    std::function<void(LoginBloc&)> startLogin;
    std::function<void(HomeBloc&)> startHome;
    std::function<void(SelectAssetBloc&)> startSelectAsset;
};

} // namespace brevalo
