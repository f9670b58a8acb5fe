#pragma once

#include "ui/common/view_services.h"

#include <QQuickView>

namespace brevalo {

// The program's one window: a QQuickView holding the QML root.
class MainWindow : public QQuickView {
    Q_OBJECT

public:
    // Below this the sign-in card and the home page's controls would overlap.
    static constexpr QSize minimumContentSize{640, 480};

    // Made at the window's first showing, after chooseRenderer().
    MainWindow();
    ~MainWindow() override;

    // The scene graph and the style, chosen before the first Qt Quick window: a mostly hidden tray program
    // should hold no GPU context (QT_QUICK_BACKEND still overrides this).
    static void chooseRenderer();

    // Gives the views their services and builds the view tree; the root's errors end up in the log.
    bool mount(ViewServices services);
    // Destroys the view tree, and with it every page and its state holder.
    void unmount();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Shown and not drawn yet: the first frame after a show is told in the log (brevalo.ui, debug), which is
    // how long "Open App" takes to show something.
    bool awaitingFrame_ = false;
};

} // namespace brevalo
