#include "ui/login/login_bloc.h"

#include "data/exceptions/exceptions.h"
#include "data/exceptions/remote_data_source_exception.h"
#include "ui/common/view_services.h"
#include "utils/streams/sources.h"
#include "utils/type_defs.h"
#include "utils/validators.h"

namespace brevalo {

LoginBloc::LoginBloc(QObject* parent) : ViewModel(parent) {}

LoginBloc::LoginBloc(std::shared_ptr<LoginUseCase> loginUseCase, QObject* parent) : ViewModel(parent)
{
    start(std::move(loginUseCase));
}

void LoginBloc::start(const ViewServices& services)
{
    if (services.startLogin)
        services.startLogin(*this);
}

void LoginBloc::start(std::shared_ptr<LoginUseCase> loginUseCase)
{
    loginUseCase_ = std::move(loginUseCase);
    message_ = submit_.stream()
                   .where([this](bool) { return submitAllowed_ && credential_.has_value(); })
                   .map([this](bool) { return *credential_; })
                   .exhaustMap([this](const Credential& credential) { return login(credential); })
                   .share();
    // The submit-allowed value: false until both fields were edited at least once.
    follow_ += rx::combineLatest(email_.stream().map(&Validator::isValidUserName),
                                 password_.stream().map(&Validator::isValidPassword), loadingSubject_->stream())
                   .listen([this](const std::tuple<bool, bool, bool>& latest) {
                       const auto& [userNameValid, passwordValid, loading] = latest;
                       submitAllowed_ = userNameValid && passwordValid && !loading;
                   });
    follow_ += rx::combineLatest(email_.stream(), password_.stream())
                   .listen([this](const std::tuple<QString, QString>& latest) {
                       credential_ = Credential{std::get<0>(latest), std::get<1>(latest)};
                   });

    emailError_.follow(
        emailErrorStream(), [](const std::optional<InvalidEmail>& error) { return error.has_value(); }, this,
        &LoginBloc::emailErrorChanged);
    passwordError_.follow(
        passwordErrorStream(), [](const std::optional<InvalidPassword>& error) { return error.has_value(); }, this,
        &LoginBloc::passwordErrorChanged);
    showPassword_.follow(isShowPasswordStream(), this, &LoginBloc::showPasswordChanged);
    loading_.follow(isLoadingStream(), this, &LoginBloc::loadingChanged);
    signals_.connect(messageStream().where([](const LoginState& state) { return !state.isSuccess(); }),
                     &LoginBloc::messageText, this, &LoginBloc::errorMessage);
}

LoginBloc::~LoginBloc()
{
    dispose();
}

void LoginBloc::emailChanged(const QString& text)
{
    email_.add(trim(text));
}

void LoginBloc::passwordChanged(const QString& text)
{
    password_.add(text);
}

void LoginBloc::showHidePassword(bool show)
{
    showPasswordSubject_.add(show);
}

void LoginBloc::submitLogin()
{
    submit_.add(true);
}

rx::Stream<std::optional<InvalidEmail>> LoginBloc::emailErrorStream() const
{
    return email_.stream()
        .map([](const QString& text) {
            return Validator::isValidUserName(text) ? std::nullopt : std::optional<InvalidEmail>(InvalidEmail{});
        })
        .distinct();
}

rx::Stream<std::optional<InvalidPassword>> LoginBloc::passwordErrorStream() const
{
    return password_.stream()
        .map([](const QString& text) {
            return Validator::isValidPassword(text) ? std::nullopt : std::optional<InvalidPassword>(InvalidPassword{});
        })
        .distinct();
}

rx::Stream<bool> LoginBloc::isShowPasswordStream() const
{
    return showPasswordSubject_.stream();
}

rx::Stream<bool> LoginBloc::isLoadingStream() const
{
    return loadingSubject_->stream().distinct();
}

rx::Stream<LoginState> LoginBloc::login(const Credential& credential) const
{
    const auto useCase = loginUseCase_;
    const auto loading = loadingSubject_;
    return rx::Stream<LoginState>([useCase, loading, credential](const rx::Sink<LoginState>& sink) {
        loading->add(true);
        sink.add(useCase->call(LoginParams{credential.username, credential.password})
                     .listen(
                         [sink, loading](const Result<VoidParams>& result) {
                             loading->add(false);
                             sink.next(responseToMessage(result));
                         },
                         [sink](const rx::Error& error) { sink.error(error); }, [sink] { sink.done(); }));
    });
}

QString LoginBloc::messageText(const LoginState& state)
{
    const LoginError* error = state.error();
    if (error && error->error().is<WrongUserOrPassword>())
        return S::current().wrongEmailOrPassword();
    return S::current().loginFailedCommon();
}

LoginState LoginBloc::responseToMessage(const Result<VoidParams>& result)
{
    if (result.isSuccess())
        return LoginSuccess{};
    const Failure& failure = *result.failure();
    // Any error status of the token endpoint means the credentials were refused.
    if (failure.error().is<ResponseException>())
        return LoginError(ErrorValue::of(WrongUserOrPassword()), failure.message());
    return LoginError(failure.error(), failure.message());
}

void LoginBloc::dispose()
{
    follow_.clear();
    email_.close();
    password_.close();
    submit_.close();
    loadingSubject_->close();
    showPasswordSubject_.close();
}

} // namespace brevalo
