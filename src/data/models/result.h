#pragma once

#include "data/exceptions/error_value.h"

#include <QString>

#include <optional>
#include <type_traits>
#include <variant>

namespace brevalo {

template <class T> QString resultValueText(const T& value)
{
    if constexpr (std::is_same_v<T, bool>)
        return value ? QStringLiteral("true") : QStringLiteral("false");
    else if constexpr (std::is_arithmetic_v<T>)
        return QString::number(value);
    else if constexpr (requires { value.toText(); })
        return value.toText();
    else
        return QString(value);
}

// What an operation gave: its value (absent for operations that give nothing).
template <class T> class Success {
public:
    explicit Success(std::optional<T> result = std::nullopt) : result_(std::move(result)) {}
    const std::optional<T>& result() const { return result_; }
    bool operator==(const Success&) const = default;
    QString toText() const
    {
        return QStringLiteral("Success {\n") +
               (result_ ? QStringLiteral("  result=") + resultValueText(*result_) + QStringLiteral(",\n") : QString()) +
               u'}';
    }

private:
    std::optional<T> result_;
};

// Why an operation failed: a text for the user or the log, and the error itself for its kind.
class Failure {
public:
    explicit Failure(QString message, ErrorValue error = {}) : message_(std::move(message)), error_(std::move(error)) {}
    const QString& message() const { return message_; }
    const ErrorValue& error() const { return error_; }
    bool operator==(const Failure&) const = default;
    QString toText() const
    {
        return QStringLiteral("Failure {\n  message=") + message_ + QStringLiteral(",\n") +
               (error_.isNull() ? QString() : QStringLiteral("  error=") + error_.toText() + QStringLiteral(",\n")) +
               u'}';
    }

private:
    QString message_;
    ErrorValue error_;
};

// The one value that a use case of the first shape yields: a Success or a Failure.
template <class T> class Result {
public:
    Result(Success<T> success) : value_(std::move(success)) {}
    Result(Failure failure) : value_(std::move(failure)) {}

    bool isSuccess() const { return std::holds_alternative<Success<T>>(value_); }
    const Success<T>* success() const { return std::get_if<Success<T>>(&value_); }
    const Failure* failure() const { return std::get_if<Failure>(&value_); }

    bool operator==(const Result&) const = default;
    QString toText() const
    {
        return std::visit([](const auto& variant) { return variant.toText(); }, value_);
    }

private:
    std::variant<Success<T>, Failure> value_;
};

} // namespace brevalo
