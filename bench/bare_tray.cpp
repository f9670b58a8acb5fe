// The baselines of the hidden start: a bare Qt Widgets program with a tray icon and its menu, nothing else;
// built as bare_tls_tray, the same with one web socket, whose making loads TLS (as any client of a real
// service does).

#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>
#ifdef BREVALO_BARE_WITH_SOCKET
#include <QWebSocket>
#endif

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
#ifdef BREVALO_BARE_WITH_SOCKET
    // Unconnected: its default TLS configuration is what loads the TLS backend.
    const QWebSocket socket;
#endif
    return QApplication::exec();
}
