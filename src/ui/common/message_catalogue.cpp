#include "ui/common/message_catalogue.h"

#include "app/app_setting.h"
#include "ui/common/view_context.h"
#include "utils/log_categories.h"

#include <QPointer>
#include <QQmlEngine>

namespace brevalo {

MessageCatalogue::MessageCatalogue(rx::Stream<AppOptions> options, std::shared_ptr<DeviceLocale> deviceLocale)
    : deviceLocale_(std::move(deviceLocale))
{
    options_ = options.listen([this](const AppOptions& value) {
        const Locale locale = getAppLocale(value.locale(), deviceLocale_->value());
        S::load(locale).then(
            [self = QPointer<MessageCatalogue>(this)](S) {
                if (self)
                    Q_EMIT self->changed();
            },
            [](const std::exception& error) { qCWarning(lcUi) << "Cannot load the messages:" << error.what(); });
    });
}

MessageCatalogue::~MessageCatalogue()
{
    options_.cancel();
}

MessageCatalogue* MessageCatalogue::create(QQmlEngine* engine, QJSEngine*)
{
    return ViewContext::singleton(*engine, &ViewServices::texts);
}

} // namespace brevalo
