#include "data/exceptions/error_value.h"

#include "data/exceptions/exceptions.h"

namespace brevalo {

struct ErrorValue::FailureHolder : Holder {
    explicit FailureHolder(std::shared_ptr<const BrevaloException> f) : held(std::move(f)) {}
    QString text() const override { return held->toText(); }
    // Failures are compared by identity: two separately raised failures are different causes.
    bool equals(const Holder& other) const override { return other.failure() == held.get(); }
    const BrevaloException* failure() const override { return held.get(); }
    std::shared_ptr<const BrevaloException> held;
};

struct ErrorValue::ForeignExceptionHolder : Holder {
    explicit ForeignExceptionHolder(std::exception_ptr e) : held(std::move(e))
    {
        try {
            std::rethrow_exception(held);
        } catch (const std::exception& error) {
            description = QString::fromUtf8(error.what());
        } catch (...) {
            description = QStringLiteral("unknown error");
        }
    }
    QString text() const override { return description; }
    bool equals(const Holder& other) const override { return other.exception() == held; }
    std::exception_ptr exception() const override { return held; }
    std::exception_ptr held;
    QString description;
};

ErrorValue ErrorValue::of(const BrevaloException& exception)
{
    return ErrorValue(std::make_shared<FailureHolder>(exception.clone()));
}

ErrorValue ErrorValue::fromCurrentException()
{
    return fromException(std::current_exception());
}

ErrorValue ErrorValue::fromException(std::exception_ptr exception)
{
    if (!exception)
        return {};
    try {
        std::rethrow_exception(exception);
    } catch (const BrevaloException& failure) {
        return of(failure);
    } catch (...) {
        return ErrorValue(std::make_shared<ForeignExceptionHolder>(exception));
    }
}

QString ErrorValue::toText() const
{
    return holder_ ? holder_->text() : QStringLiteral("null");
}

} // namespace brevalo
