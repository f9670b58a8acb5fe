#include "ui/widgets/error_bar_state.h"

namespace brevalo {

ErrorBarState::ErrorBarState(QObject* parent) : ViewModel(parent) {}

ErrorBarState::~ErrorBarState()
{
    hide_.cancel();
}

void ErrorBarState::start(const ViewServices& services)
{
    start(services.scheduler);
}

void ErrorBarState::start(std::shared_ptr<rx::Scheduler> scheduler)
{
    scheduler_ = std::move(scheduler);
}

void ErrorBarState::showError(const QString& message)
{
    hide_.cancel();
    message_ = message;
    shown_ = true;
    Q_EMIT changed();
    if (!scheduler_)
        return;
    hide_ = scheduler_->schedule(durationMs, [this] {
        shown_ = false;
        Q_EMIT changed();
    });
}

} // namespace brevalo
