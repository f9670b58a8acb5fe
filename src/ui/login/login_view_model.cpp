#include "ui/login/login_view_model.h"

#include "data/exceptions/exceptions.h"
#include "l10n/l10n.h"
#include "ui/login/login_bloc.h"

namespace brevalo {

LoginViewModel::LoginViewModel(QObject* parent) : ViewModel(parent) {}

// The listenings end with their members, before the state holder (declared first) closes its subjects.
LoginViewModel::~LoginViewModel() = default;

void LoginViewModel::start(const ViewServices& services)
{
    if (services.loginBloc)
        start(services.loginBloc());
}

void LoginViewModel::start(std::unique_ptr<LoginBloc> bloc)
{
    bloc_ = std::move(bloc);
    emailError_.follow(
        bloc_->emailErrorStream(), [](const std::optional<InvalidEmail>& error) { return error.has_value(); }, this,
        &LoginViewModel::emailErrorChanged);
    passwordError_.follow(
        bloc_->passwordErrorStream(), [](const std::optional<InvalidPassword>& error) { return error.has_value(); },
        this, &LoginViewModel::passwordErrorChanged);
    showPassword_.follow(bloc_->isShowPasswordStream(), this, &LoginViewModel::showPasswordChanged);
    loading_.follow(bloc_->isLoadingStream(), this, &LoginViewModel::loadingChanged);
    signals_.connect(bloc_->messageStream().where([](const LoginState& state) { return !state.isSuccess(); }),
                     &LoginViewModel::messageText, this, &LoginViewModel::errorMessage);
}

void LoginViewModel::editEmail(const QString& text)
{
    if (bloc_)
        bloc_->emailChanged(text);
}

void LoginViewModel::editPassword(const QString& text)
{
    if (bloc_)
        bloc_->passwordChanged(text);
}

void LoginViewModel::togglePasswordVisibility()
{
    if (bloc_)
        bloc_->showHidePassword(!showPassword());
}

void LoginViewModel::submit()
{
    if (bloc_)
        bloc_->submitLogin();
}

QString LoginViewModel::messageText(const LoginState& state)
{
    const LoginError* error = state.error();
    if (error && error->error().is<WrongUserOrPassword>())
        return S::current().wrongEmailOrPassword();
    return S::current().loginFailedCommon();
}

} // namespace brevalo
