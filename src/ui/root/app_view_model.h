#pragma once

#include "ui/common/view_model.h"
#include "ui/root/app_router.h"
#include "utils/streams/subscription.h"

#include <QtQml/qqmlregistration.h>

#include <memory>

namespace brevalo {

class AppBloc;
class AuthenticationState;

// The root view's link to the application state: asks for the page of each authentication kind. A token
// renewal never reaches it (the state holder drops repeated kinds), so a page is never rebuilt for one.
class AppViewModel : public brevalo::ViewModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit AppViewModel(QObject* parent = nullptr);
    ~AppViewModel() override;

    // The page stack takes its loading page as the tree completes; the first state replaces it after that.
    void componentComplete() override;
    void start(const ViewServices& services) override;
    void start(std::unique_ptr<AppBloc> bloc);

    static AppRouter::Route routeFor(const AuthenticationState& state);

Q_SIGNALS:
    // Replace the whole page stack by this route: there is no way back.
    void pageRequested(brevalo::AppRouter::Route route);

private:
    std::unique_ptr<AppBloc> bloc_;
    rx::Subscription authState_;
};

} // namespace brevalo
