#pragma once

#include "ui/common/view_context.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace brevalo {

// The base of a screen's state holder as its page sees it: declared in the page's QML, it lives and dies
// with the page, and is started from the engine's view services once the page is built. Tests start it
// with its parts directly. Derive as `public brevalo::ViewModel`: the QML type registrar finds a base
// class only by the name as written, and without it QML would not know the type for a QObject.
class ViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ANONYMOUS

public:
    using QObject::QObject;

    void classBegin() override {}
    void componentComplete() override
    {
        if (const ViewServices* services = ViewContext::of(*this))
            start(*services);
    }

    virtual void start(const ViewServices& services) = 0;
};

} // namespace brevalo
