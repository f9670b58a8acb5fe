#include "ui/home/home_view_model.h"

#include "l10n/l10n.h"
#include "ui/home/home_bloc.h"

namespace brevalo {

HomeViewModel::HomeViewModel(QObject* parent) : ViewModel(parent) {}

HomeViewModel::~HomeViewModel()
{
    signals_.stop();
    user_.stop();
}

void HomeViewModel::start(const ViewServices& services)
{
    if (services.homeBloc)
        start(services.homeBloc());
}

void HomeViewModel::start(std::unique_ptr<HomeBloc> bloc)
{
    bloc_ = std::move(bloc);
    user_.follow(bloc_->userStateStream(), this, &HomeViewModel::userChanged);
    // A failed sign-out shows the general error; a successful one shows nothing here: the root view
    // replaces the page.
    signals_.connect(
        bloc_->messageStream().where(
            [](const LogoutResult& result) { return std::holds_alternative<LogoutError>(result); }),
        [](const LogoutResult&) { return S::current().commonError(); }, this, &HomeViewModel::errorMessage);
}

QString HomeViewModel::userName() const
{
    const auto* loaded = std::get_if<UserLoaded>(&user_.value());
    if (!loaded)
        return {};
    const Profile& profile = loaded->userInfo.profile();
    for (const std::optional<QString>& candidate : {profile.name(), profile.username(), profile.email()})
        if (candidate && !candidate->trimmed().isEmpty())
            return *candidate;
    return {};
}

void HomeViewModel::logout()
{
    if (bloc_)
        bloc_->logout();
}

void HomeViewModel::retryLoadUser()
{
    if (bloc_)
        bloc_->retryLoadUser();
}

} // namespace brevalo
