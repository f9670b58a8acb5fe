#pragma once

#include "domain/login_use_case.h"
#include "l10n/l10n.h"
#include "ui/common/stream_property.h"
#include "ui/common/view_model.h"
#include "ui/login/login_state.h"
#include "utils/streams/sources.h"
#include "utils/streams/subject.h"

#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace brevalo {

// The sign-in form: the two field rules as the user types, the password's visibility, and the sign-in
// itself, of which at most one runs at a time. The page declares it; what it shows derives from its own
// streams below. The error flags stay false until the field's first change; the error bar's text is
// chosen by the kind of the failure.
class LoginBloc : public brevalo::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool emailError READ emailError NOTIFY emailErrorChanged FINAL)
    Q_PROPERTY(bool passwordError READ passwordError NOTIFY passwordErrorChanged FINAL)
    Q_PROPERTY(bool showPassword READ showPassword NOTIFY showPasswordChanged FINAL)
    // The texts under the fields (empty without an error) and the eye button's name, which says what a
    // press does.
    Q_PROPERTY(QString emailErrorText READ emailErrorText NOTIFY emailErrorChanged FINAL)
    Q_PROPERTY(QString passwordErrorText READ passwordErrorText NOTIFY passwordErrorChanged FINAL)
    Q_PROPERTY(QString passwordToggleText READ passwordToggleText NOTIFY showPasswordChanged FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged FINAL)

public:
    explicit LoginBloc(QObject* parent = nullptr);
    explicit LoginBloc(std::shared_ptr<LoginUseCase> loginUseCase, QObject* parent = nullptr);
    ~LoginBloc() override;

    void start(const ViewServices& services) override;
    void start(std::shared_ptr<LoginUseCase> loginUseCase);

    // The user name is trimmed before anything sees it; the password is taken as typed.
    Q_INVOKABLE void emailChanged(const QString& text);
    Q_INVOKABLE void passwordChanged(const QString& text);
    void showHidePassword(bool show);
    Q_INVOKABLE void togglePasswordVisibility() { showHidePassword(!showPassword()); }
    // A press of the sign-in button: dropped unless both fields were edited, both are valid and no sign-in
    // runs.
    Q_INVOKABLE void submitLogin();

    rx::Stream<std::optional<InvalidEmail>> emailErrorStream() const;
    rx::Stream<std::optional<InvalidPassword>> passwordErrorStream() const;
    rx::Stream<bool> isShowPasswordStream() const;
    rx::Stream<bool> isLoadingStream() const;
    // One outcome per sign-in request. Hot: a press made while nobody listens starts nothing.
    rx::Stream<LoginState> messageStream() const { return message_; }

    void dispose();

    bool emailError() const { return emailError_.value(); }
    bool passwordError() const { return passwordError_.value(); }
    bool showPassword() const { return showPassword_.value(); }
    bool loading() const { return loading_.value(); }
    QString emailErrorText() const { return emailError() ? S::current().notAValidEmailUsername() : QString(); }
    QString passwordErrorText() const { return passwordError() ? S::current().shouldBeMoreThan6Letters() : QString(); }
    QString passwordToggleText() const
    {
        return showPassword() ? S::current().hidePassword() : S::current().showPassword();
    }

    // The error bar's text for a failed sign-in: the credentials refused, or any other failure.
    static QString messageText(const LoginState& state);

Q_SIGNALS:
    void emailErrorChanged();
    void passwordErrorChanged();
    void showPasswordChanged();
    void loadingChanged();
    void errorMessage(const QString& text);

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
    std::shared_ptr<rx::BehaviorSubject<bool>> loadingSubject_ = std::make_shared<rx::BehaviorSubject<bool>>(false);
    rx::BehaviorSubject<bool> showPasswordSubject_{false};

    // Both follow the fields from the start on, so a press reads them at once.
    bool submitAllowed_ = false;
    std::optional<Credential> credential_;
    rx::SubscriptionBag follow_;
    rx::Stream<LoginState> message_ = rx::never<LoginState>();

    // What the page shows; declared after the subjects, so that the listenings end before they close.
    StreamProperty<bool> emailError_{false};
    StreamProperty<bool> passwordError_{false};
    StreamProperty<bool> showPassword_{false};
    StreamProperty<bool> loading_{false};
    StreamSignals signals_;
};

} // namespace brevalo
