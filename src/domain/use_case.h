#pragma once

#include "data/exceptions/local_data_source_exception.h"
#include "data/exceptions/remote_data_source_exception.h"
#include "data/models/result.h"
#include "utils/log_categories.h"
#include "utils/type_defs.h"

#include <QCoro/QCoroTask>

#include <exception>

namespace brevalo {

namespace detail {
template <class T> struct ResultValueOf {
    using Type = T;
};
template <> struct ResultValueOf<void> {
    using Type = VoidParams;
};
} // namespace detail

// The value a Result carries for an operation giving Output; nothing (VoidParams, absent) for void.
template <class Output> using ResultValue = typename detail::ResultValueOf<Output>::Type;

// Turns any error into a Failure. The program's remote and local failures carry their own message;
// anything else carries its text form.
Failure errorToFailure(const std::exception_ptr& error);

// The base of every use case that yields one Result: execute does the work.
template <class Input, class Output> class UseCase {
public:
    virtual ~UseCase() = default;

    virtual QCoro::Task<Output> execute(Input input) = 0;

    static Result<ResultValue<Output>> successToResult(std::optional<ResultValue<Output>> value = std::nullopt)
    {
        return Success<ResultValue<Output>>(std::move(value));
    }
    static Result<ResultValue<Output>> errorToResult(const std::exception_ptr& error) { return errorToFailure(error); }
};

} // namespace brevalo
