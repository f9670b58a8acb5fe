#pragma once

#include "ui/common/stream_property.h"
#include "ui/common/view_model.h"
#include "ui/home/home_state.h"

#include <QtQml/qqmlregistration.h>

#include <memory>

namespace brevalo {

class HomeBloc;

// What the home page binds to: the user information's state and the sign-out.
class HomeViewModel : public brevalo::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool userLoading READ userLoading NOTIFY userChanged FINAL)
    Q_PROPERTY(bool userFailed READ userFailed NOTIFY userChanged FINAL)
    Q_PROPERTY(QString userName READ userName NOTIFY userChanged FINAL)

public:
    explicit HomeViewModel(QObject* parent = nullptr);
    ~HomeViewModel() override;

    void start(const ViewServices& services) override;
    void start(std::unique_ptr<HomeBloc> bloc);

    bool userLoading() const { return std::holds_alternative<UserLoading>(user_.value()); }
    bool userFailed() const { return std::holds_alternative<UserError>(user_.value()); }
    // The name a person knows the account by: the profile's name, else its user name, else its e-mail.
    QString userName() const;

    Q_INVOKABLE void logout();
    Q_INVOKABLE void retryLoadUser();

Q_SIGNALS:
    void userChanged();
    void errorMessage(const QString& text);

private:
    std::unique_ptr<HomeBloc> bloc_;
    StreamProperty<UserState> user_{UserLoading{}};
    StreamSignals signals_;
};

} // namespace brevalo
