// The baseline of the hidden start: a bare Qt Widgets program with a tray icon and its menu, nothing else.

#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::darkCyan);
    const QIcon icon(pixmap);
    QSystemTrayIcon tray(icon);
    QMenu menu;
    menu.addAction(QStringLiteral("Open App"));
    QObject::connect(menu.addAction(QStringLiteral("Quit App")), &QAction::triggered, &app, &QApplication::quit);
    tray.setContextMenu(&menu);
    tray.show();
    return QApplication::exec();
}
