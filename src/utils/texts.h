#pragma once

#include <QCoreApplication>
#include <QString>

namespace brevalo {

// Texts of the desktop shell that are not part of a page. Translatable like every user-visible text.
class Texts {
    Q_DECLARE_TR_FUNCTIONS(Texts)

public:
    static QString windowTitle() { return tr("Brevalo Screen Capture"); }
    static QString openApp() { return tr("Open App"); }
    static QString quitApp() { return tr("Quit App"); }
};

} // namespace brevalo
