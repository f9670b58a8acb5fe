#pragma once

#include <QString>

#include <QCoro/QCoroTask>

namespace brevalo {

// Installs the translation of the message catalogue for a canonical locale name ("en_US"): the name's
// own, else its language's. Completes with false when there is none; the English catalogue is installed
// then. English is always found.
QCoro::Task<bool> initializeMessages(QString localeName);

} // namespace brevalo
