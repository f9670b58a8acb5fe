#pragma once

#include <QQuickView>

namespace brevalo {

class AppRouter;
class AppThemeState;

// The program's one window: a QQuickView holding the QML root.
class MainWindow : public QQuickView {
    Q_OBJECT

public:
    MainWindow();

    // Builds the view tree; the root's errors end up in the log.
    bool mount(AppRouter& router, AppThemeState& theme);
    // Destroys the view tree while the objects that its bindings read still exist.
    void unmount();
};

} // namespace brevalo
