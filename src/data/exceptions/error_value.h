#pragma once

#include <QString>

#include <exception>
#include <memory>
#include <typeindex>
#include <typeinfo>

namespace brevalo {

class BrevaloException;

// The cause carried by a failure: any value with a text form (a record, a text, an exception of ours or
// of a library), or nothing ("null"). Callers test its kind with is<T>() and read it with as<T>().
class ErrorValue {
public:
    ErrorValue() = default;

    // A plain value: a record, a QString, anything with toText() or convertible to QString.
    template <class T>
    requires(!std::is_base_of_v<BrevaloException, T>) static ErrorValue of(T value)
    {
        return ErrorValue(std::make_shared<ValueHolder<T>>(std::move(value)));
    }
    // One of the program's failures, kept with its dynamic type.
    static ErrorValue of(const BrevaloException& exception);
    // Whatever is being handled in the current catch block.
    static ErrorValue fromCurrentException();
    static ErrorValue fromException(std::exception_ptr exception);

    bool isNull() const { return !holder_; }
    // "null" when absent.
    QString toText() const;

    template <class T> bool is() const { return as<T>() != nullptr || holdsException<T>(); }

    // The held value or failure of type T (or derived from it); null otherwise. Foreign exceptions are
    // only recognised by is<T>().
    template <class T> const T* as() const
    {
        if (!holder_)
            return nullptr;
        if constexpr (std::is_base_of_v<BrevaloException, T>) {
            return dynamic_cast<const T*>(holder_->failure());
        } else {
            return static_cast<const T*>(holder_->get(typeid(T)));
        }
    }

    friend bool operator==(const ErrorValue& a, const ErrorValue& b)
    {
        if (a.holder_ == b.holder_)
            return true;
        return a.holder_ && b.holder_ && a.holder_->equals(*b.holder_);
    }

private:
    struct Holder {
        virtual ~Holder() = default;
        virtual QString text() const = 0;
        virtual bool equals(const Holder& other) const = 0;
        virtual const void* get(const std::type_info&) const { return nullptr; }
        virtual const BrevaloException* failure() const { return nullptr; }
        virtual std::exception_ptr exception() const { return nullptr; }
    };

    template <class T> struct ValueHolder : Holder {
        explicit ValueHolder(T v) : value(std::move(v)) {}
        QString text() const override
        {
            if constexpr (requires { value.toText(); })
                return value.toText();
            else
                return QString(value);
        }
        bool equals(const Holder& other) const override
        {
            const auto* same = other.get(typeid(T));
            if constexpr (requires { value == value; })
                return same && *static_cast<const T*>(same) == value;
            else
                return false;
        }
        const void* get(const std::type_info& type) const override { return type == typeid(T) ? &value : nullptr; }
        T value;
    };

    struct FailureHolder;
    struct ForeignExceptionHolder;

    template <class T> bool holdsException() const
    {
        if (!holder_ || !holder_->exception())
            return false;
        try {
            std::rethrow_exception(holder_->exception());
        } catch (const T&) {
            return true;
        } catch (...) {
            return false;
        }
    }

    explicit ErrorValue(std::shared_ptr<const Holder> holder) : holder_(std::move(holder)) {}

    std::shared_ptr<const Holder> holder_;
};

} // namespace brevalo
