#include "platform/common/guarded_application.h"

#include "utils/log_categories.h"

#include <exception>

namespace brevalo {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ++caught_;
        qCCritical(lcApp) << "an event handler failed and the event was dropped:" << error.what();
    } catch (...) {
        ++caught_;
        qCCritical(lcApp) << "an event handler failed and the event was dropped";
    }
    return false;
}

} // namespace brevalo
