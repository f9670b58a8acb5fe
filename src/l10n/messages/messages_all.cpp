#include "l10n/messages/messages_all.h"

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>

namespace brevalo {
namespace {

const QString translatorName = QStringLiteral("brevalo.messages");
const QString english = QStringLiteral("en");

// Translations are resources of the program, compiled from translations/brevalo_<locale>.ts.
QString cataloguePath(const QString& localeName)
{
    return QStringLiteral(":/i18n/brevalo_") + localeName + QStringLiteral(".qm");
}

QString findCatalogue(const QString& localeName)
{
    const QString language = localeName.section(u'_', 0, 0);
    for (const QString& candidate : {localeName, language}) {
        if (QFile::exists(cataloguePath(candidate)))
            return candidate;
    }
    return {};
}

// One translator at a time, owned by the application object so that it goes with it.
void installCatalogue(const QString& localeName)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    if (auto* previous = application->findChild<QTranslator*>(translatorName, Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(previous);
        delete previous;
    }
    auto* translator = new QTranslator(application);
    translator->setObjectName(translatorName);
    if (translator->load(cataloguePath(localeName)))
        QCoreApplication::installTranslator(translator);
}

} // namespace

QCoro::Task<bool> initializeMessages(QString localeName)
{
    const QString found = findCatalogue(localeName);
    // A locale without a catalogue gets the English one (its plural forms), so whatever was installed
    // before goes.
    installCatalogue(found.isEmpty() ? english : found);
    co_return !found.isEmpty();
}

} // namespace brevalo
