#pragma once

#include <QQuickView>

namespace brevalo {

class AppThemeState;

// The program's one window: a QQuickView holding the QML root.
class MainWindow : public QQuickView {
    Q_OBJECT

public:
    MainWindow();

    // Builds the view tree; the root's errors end up in the log.
    // The router is the application's (the root's "router" property); the window only hands it over.
    bool mount(QObject& router, AppThemeState& theme);
    // Destroys the view tree; runs by itself when the router or the theme goes.
    void unmount();
};

} // namespace brevalo
