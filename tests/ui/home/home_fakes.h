#pragma once

#include "domain/get_app_options_stream_use_case.h"
#include "domain/get_team_stream_use_case.h"
#include "domain/logout_use_case.h"
#include "domain/request_capture_access_use_case.h"
#include "domain/save_team_use_case.h"
#include "domain/save_theme_mode_use_case.h"
#include "support/session_fixture.h"
#include "ui/home/home_bloc.h"

namespace brevalo::test {

// The home screen's state holder started over these repositories and a session, as the composition root
// starts it.
inline void startHomeOver(HomeBloc& bloc, std::shared_ptr<UserRepository> users,
                          std::shared_ptr<SettingRepository> settings,
                          std::shared_ptr<ScreenCapturerRepository> capturer, std::shared_ptr<CaptureSession> session)
{
    bloc.start(std::make_shared<LogoutUseCase>(users), std::make_shared<SaveThemeModeUseCase>(settings),
               std::make_shared<GetTeamStreamUseCase>(settings), std::make_shared<SaveTeamUseCase>(settings),
               std::make_shared<GetAppOptionsStreamUseCase>(settings),
               std::make_shared<RequestCaptureAccessUseCase>(capturer), std::move(session));
}

inline std::unique_ptr<HomeBloc> homeBlocOver(std::shared_ptr<UserRepository> users,
                                              std::shared_ptr<SettingRepository> settings,
                                              std::shared_ptr<ScreenCapturerRepository> capturer,
                                              std::shared_ptr<CaptureSession> session)
{
    auto bloc = std::make_unique<HomeBloc>();
    startHomeOver(*bloc, std::move(users), std::move(settings), std::move(capturer), std::move(session));
    return bloc;
}

// The session's fixture with the home screen's state holder over it.
struct HomeFixture : SessionFixture {
    std::unique_ptr<HomeBloc> homeBloc() { return homeBlocOver(users, settings, capturer, startedSession()); }
};

} // namespace brevalo::test
