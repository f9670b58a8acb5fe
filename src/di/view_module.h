#pragma once

#include "ui/root/view_module.h"

#include <memory>

class QWindow;

namespace brevalo {

// The view module, loaded when the window is first wanted and kept until the end of the run.
class ViewModule {
public:
    // The program's window over `host`; null, with the reason in the log, when the module cannot be
    // loaded.
    static std::unique_ptr<QWindow> openMainWindow(const ViewModuleHost& host);
};

} // namespace brevalo
