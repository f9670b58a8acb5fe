#pragma once

#include "data/models/app_options.h"
#include "data/models/auth_state.h"
#include "ui/common/view_model.h"
#include "ui/root/app_router.h"
#include "utils/streams/sources.h"

#include <QtQml/qqmlregistration.h>

#include <memory>

namespace brevalo {

class Settings;
class UserRepository;

// The application-wide state, declared by the root view: which page the authentication state asks for,
// the stored app options, and the registration of this computer each time a user becomes known. A token
// renewal never asks for a page (repeated kinds are dropped), so a page is never rebuilt for one.
class AppBloc : public brevalo::ViewModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit AppBloc(QObject* parent = nullptr);
    AppBloc(std::shared_ptr<UserRepository> users, std::shared_ptr<Settings> settings, QObject* parent = nullptr);
    ~AppBloc() override;

    // The page stack takes its loading page as the tree completes; the first state replaces it after that.
    void componentComplete() override;
    void start(const ViewServices& services) override;
    // The account's state and registration, and the options of the settings.
    void start(std::shared_ptr<UserRepository> users, std::shared_ptr<Settings> settings);

    const rx::Stream<AuthenticationState>& authStateStream() const { return authState_; }
    const rx::Stream<AppOptions>& appOptionsStream() const { return appOptions_; }

    void dispose();

    static AppRouter::Route routeFor(const AuthenticationState& state);

Q_SIGNALS:
    // Replace the whole page stack by this route: there is no way back.
    void pageRequested(brevalo::AppRouter::Route route);

private:
    rx::Stream<AuthenticationState> authState_ = rx::never<AuthenticationState>();
    rx::Stream<AppOptions> appOptions_ = rx::never<AppOptions>();
    rx::Subscription registration_;
    rx::Subscription pages_;
};

} // namespace brevalo
