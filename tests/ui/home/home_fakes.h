#pragma once

#include "support/session_fixture.h"
#include "ui/home/home_bloc.h"

namespace brevalo::test {

inline std::unique_ptr<HomeBloc> homeBlocOver(std::shared_ptr<UserRepository> users,
                                              std::shared_ptr<ScreenCapturerRepository> capturer,
                                              std::shared_ptr<Settings> settings,
                                              std::shared_ptr<CaptureSession> session)
{
    auto bloc = std::make_unique<HomeBloc>();
    bloc->start(std::move(users), std::move(capturer), std::move(settings), std::move(session));
    return bloc;
}

// The session's fixture with the home screen's state holder over it.
struct HomeFixture : SessionFixture {
    std::unique_ptr<HomeBloc> homeBloc() { return homeBlocOver(users, capturer, settings, startedSession()); }
};

} // namespace brevalo::test
