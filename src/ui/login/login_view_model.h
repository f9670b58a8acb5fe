#pragma once

#include "l10n/l10n.h"
#include "ui/common/stream_property.h"
#include "ui/common/view_model.h"

#include <QtQml/qqmlregistration.h>

#include <memory>

namespace brevalo {

class LoginBloc;
class LoginState;

// What the sign-in page binds to. The error flags stay false until the field's first change; the error
// bar's text is decided here, by the kind of the failure.
class LoginViewModel : public brevalo::ViewModel {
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
    explicit LoginViewModel(QObject* parent = nullptr);
    ~LoginViewModel() override;

    void start(const ViewServices& services) override;
    void start(std::unique_ptr<LoginBloc> bloc);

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

    Q_INVOKABLE void editEmail(const QString& text);
    Q_INVOKABLE void editPassword(const QString& text);
    Q_INVOKABLE void togglePasswordVisibility();
    Q_INVOKABLE void submit();

    // The error bar's text for a failed sign-in: the credentials refused, or any other failure.
    static QString messageText(const LoginState& state);

Q_SIGNALS:
    void emailErrorChanged();
    void passwordErrorChanged();
    void showPasswordChanged();
    void loadingChanged();
    void errorMessage(const QString& text);

private:
    std::unique_ptr<LoginBloc> bloc_;
    StreamProperty<bool> emailError_{false};
    StreamProperty<bool> passwordError_{false};
    StreamProperty<bool> showPassword_{false};
    StreamProperty<bool> loading_{false};
    StreamSignals signals_;
};

} // namespace brevalo
