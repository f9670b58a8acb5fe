#pragma once

#include "domain/login_use_case.h"
#include "ui/login/login_state.h"
#include "utils/streams/subject.h"

#include <memory>
#include <optional>

namespace brevalo {

// The sign-in form's state: the two field rules as the user types, the password's visibility, and the
// sign-in itself, of which at most one runs at a time.
class LoginBloc {
public:
    explicit LoginBloc(std::shared_ptr<LoginUseCase> loginUseCase);
    ~LoginBloc();

    LoginBloc(const LoginBloc&) = delete;
    LoginBloc& operator=(const LoginBloc&) = delete;

    // The user name is trimmed before anything sees it; the password is taken as typed.
    void emailChanged(const QString& text);
    void passwordChanged(const QString& text);
    void showHidePassword(bool show);
    // A press of the sign-in button: dropped unless both fields were edited, both are valid and no sign-in
    // runs.
    void submitLogin();

    rx::Stream<std::optional<InvalidEmail>> emailErrorStream() const;
    rx::Stream<std::optional<InvalidPassword>> passwordErrorStream() const;
    rx::Stream<bool> isShowPasswordStream() const;
    rx::Stream<bool> isLoadingStream() const;
    // One outcome per sign-in request. Hot: a press made while nobody listens starts nothing.
    rx::Stream<LoginState> messageStream() const { return message_; }

    void dispose();

private:
    struct Credential {
        QString username;
        QString password;
    };

    static LoginState responseToMessage(const Result<VoidParams>& result);
    rx::Stream<LoginState> login(const Credential& credential) const;

    std::shared_ptr<LoginUseCase> loginUseCase_;
    rx::PublishSubject<QString> email_;
    rx::PublishSubject<QString> password_;
    rx::PublishSubject<bool> submit_;
    std::shared_ptr<rx::BehaviorSubject<bool>> loading_ = std::make_shared<rx::BehaviorSubject<bool>>(false);
    rx::BehaviorSubject<bool> showPassword_{false};

    // Both follow the fields from construction on, so a press reads them at once.
    bool submitAllowed_ = false;
    std::optional<Credential> credential_;
    rx::SubscriptionBag follow_;
    rx::Stream<LoginState> message_;
};

} // namespace brevalo
