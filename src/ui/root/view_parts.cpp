#include "ui/root/view_parts.h"

#include "domain/load_select_asset_list_use_case.h"
#include "domain/login_use_case.h"
#include "ui/home/home_bloc.h"
#include "ui/login/login_bloc.h"
#include "ui/root/app_bloc.h"
#include "ui/select_asset/select_asset_bloc.h"

namespace brevalo {

ViewServices viewServicesOver(ViewParts parts)
{
    ViewServices services;
    services.scheduler = parts.scheduler;
    services.theme = parts.theme;
    services.texts = parts.texts;
    services.launchAtStartup = parts.launchAtStartup;
    services.settings = parts.settings;
    services.startApp = [parts](AppBloc& bloc) { bloc.start(parts.users, parts.settings); };
    services.startLogin = [parts](LoginBloc& bloc) { bloc.start(std::make_shared<LoginUseCase>(parts.users)); };
    services.startHome = [parts](HomeBloc& bloc) {
        bloc.start(parts.users, parts.capturer, parts.settings, parts.session());
    };
    // A new listing per picker: it remembers the pages of that picker.
    services.startSelectAsset = [parts](SelectAssetBloc& bloc) {
        bloc.start(std::make_shared<LoadSelectAssetListUseCase>(parts.assets), parts.scheduler);
    };
    return services;
}

} // namespace brevalo
