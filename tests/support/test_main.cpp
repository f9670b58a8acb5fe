#include <gmock/gmock.h>

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

#include "platform/local_process.h"

// Every test binary runs with a QApplication (widgets for the tray, a GUI platform for the window) and
// drives its event loop through the helpers of await.h. The user's folders are replaced by a temporary
// home, so no test ever reads or writes the real preferences.
namespace {

int runTests(int argc, char* argv[])
{
    // A test that ctest ends at its time-out still shows what it printed up to then.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
#if defined(Q_OS_WIN)
    // Wine hands no variable that begins with QT_ to a Windows program: the platform comes by another name.
    if (qEnvironmentVariableIsSet("BREVALO_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", qgetenv("BREVALO_QPA_PLATFORM"));
    // The known folders of Windows are not taken from the environment: Qt's test mode keeps them apart
    // from the user's own, and each test binary (they run one at a time) starts with them empty, as with a
    // home of its own elsewhere.
    QStandardPaths::setTestModeEnabled(true);
    for (const auto location : {QStandardPaths::GenericDataLocation, QStandardPaths::GenericConfigLocation,
                                QStandardPaths::GenericCacheLocation, QStandardPaths::AppDataLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (folder.contains(QLatin1String("qttest")))
            QDir(folder).removeRecursively();
    }
#else
    QTemporaryDir home;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        qputenv(variable, (home.path() + u'/' + QString::fromLatin1(variable)).toLocal8Bit());
    qputenv("HOME", home.path().toLocal8Bit());
#endif

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("BrevaloTests"));
    QApplication::setApplicationName(QStringLiteral("brevalo-tests"));
    testing::InitGoogleMock(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // What the last test's tear-down handed to deleteLater goes now, before the leak check at exit.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    return brevalo::endOfProcess(runTests(argc, argv));
}
