#pragma once

#include "domain/load_user_info_use_case.h"
#include "domain/logout_use_case.h"
#include "ui/home/home_state.h"
#include "utils/streams/subject.h"

#include <memory>

namespace brevalo {

// The home screen's state: the user information (loaded at once, again on retry) and the sign-out.
class HomeBloc {
public:
    HomeBloc(std::shared_ptr<LogoutUseCase> logout, std::shared_ptr<LoadUserInfoUseCase> loadUserInfo);
    ~HomeBloc();

    HomeBloc(const HomeBloc&) = delete;
    HomeBloc& operator=(const HomeBloc&) = delete;

    void logout();
    // Ignored while a load runs.
    void retryLoadUser();

    // Remembers its latest value; UserLoading while a load runs.
    rx::Stream<UserState> userStateStream() const { return userState_.stream(); }
    // One outcome per sign-out. Hot: a press made while nobody listens signs nobody out.
    rx::Stream<LogoutResult> messageStream() const { return message_; }

    void dispose();

private:
    rx::BehaviorSubject<bool> loadTrigger_{true};
    rx::PublishSubject<bool> logout_;
    rx::BehaviorSubject<UserState> userState_;
    rx::Stream<LogoutResult> message_;
    rx::Subscription userLoad_;
};

} // namespace brevalo
