#include "ui/home/home_bloc.h"

namespace brevalo {
namespace {

UserState resultToUserState(const Result<UserInfo>& result)
{
    if (const auto* success = result.success(); success && success->result())
        return UserLoaded{*success->result()};
    if (const auto* failure = result.failure())
        return UserError{failure->error()};
    return UserError{ErrorValue::of(QStringLiteral("No user information"))};
}

LogoutResult resultToLogoutMessage(const Result<VoidParams>& result)
{
    if (result.isSuccess())
        return LogoutSuccess{};
    return LogoutError{result.failure()->message(), result.failure()->error()};
}

} // namespace

HomeBloc::HomeBloc(std::shared_ptr<LogoutUseCase> logout, std::shared_ptr<LoadUserInfoUseCase> loadUserInfo)
    : message_(logout_.stream()
                   .exhaustMap([logout](bool) { return logout->call(voidParams); })
                   .map(&resultToLogoutMessage)
                   .share())
{
    userLoad_ = loadTrigger_.stream()
                    .exhaustMap([this, loadUserInfo](bool) {
                        const rx::Stream<Result<UserInfo>> loading = loadUserInfo->call(voidParams);
                        return rx::Stream<Result<UserInfo>>([this, loading](const rx::Sink<Result<UserInfo>>& sink) {
                            userState_.add(UserLoading{});
                            sink.add(loading.pipeTo(sink));
                        });
                    })
                    .listen([this](const Result<UserInfo>& result) { userState_.add(resultToUserState(result)); });
}

HomeBloc::~HomeBloc()
{
    dispose();
}

void HomeBloc::logout()
{
    logout_.add(true);
}

void HomeBloc::retryLoadUser()
{
    loadTrigger_.add(true);
}

void HomeBloc::dispose()
{
    userLoad_.cancel();
    loadTrigger_.close();
    logout_.close();
    userState_.close();
}

} // namespace brevalo
