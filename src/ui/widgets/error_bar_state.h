#pragma once

#include "ui/common/view_model.h"
#include "utils/streams/scheduler.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brevalo {

// The error bar of a page: a message shown for three seconds. A newer message replaces the shown one
// and gets its own three seconds. The time runs on the views' scheduler, so tests step it.
class ErrorBarState : public brevalo::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString message READ message NOTIFY changed FINAL)
    Q_PROPERTY(bool shown READ shown NOTIFY changed FINAL)

public:
    static constexpr qint64 durationMs = 3000;

    explicit ErrorBarState(QObject* parent = nullptr);
    ~ErrorBarState() override;

    void start(const ViewServices& services) override;
    void start(std::shared_ptr<rx::Scheduler> scheduler);

    QString message() const { return message_; }
    bool shown() const { return shown_; }

    Q_INVOKABLE void showError(const QString& message);

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<rx::Scheduler> scheduler_;
    rx::Subscription hide_;
    QString message_;
    bool shown_ = false;
};

} // namespace brevalo
