#include "di/view_module.h"

#include "build_settings.h"
#include "utils/log_categories.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QStringList>
#include <QWindow>

namespace brevalo {
namespace {

// Where the module is looked for, in order: beside the program (the build folder, Windows, the macOS
// bundle), then the installed program's folder of private libraries.
QStringList candidates(const QString& programFolder)
{
    const QDir folder(programFolder);
    const QString name = QString::fromLatin1(build::viewModuleFile);
    return {folder.filePath(name),
            QDir::cleanPath(folder.filePath(QString::fromLatin1(build::viewModuleFolder) + QLatin1Char('/') + name))};
}

} // namespace

std::unique_ptr<QWindow> ViewModule::openMainWindow(const ViewModuleHost& host)
{
    QStringList problems;
    for (const QString& candidate : candidates(QCoreApplication::applicationDirPath())) {
        // Never unloaded: the window's code lives in it. Every symbol is bound at load, so that a module
        // of another build fails here rather than at its first call.
        QLibrary module(candidate);
        module.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (!module.load()) {
            problems.append(module.errorString());
            continue;
        }
        const auto open = reinterpret_cast<OpenMainWindow>(module.resolve(openMainWindowSymbol));
        if (!open) {
            problems.append(module.errorString());
            continue;
        }
        return std::unique_ptr<QWindow>(open(host));
    }
    qCCritical(lcUi).noquote() << "the view module could not be loaded:" << problems.join(QStringLiteral("; "));
    return nullptr;
}

} // namespace brevalo
