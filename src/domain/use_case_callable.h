#pragma once

#include "domain/use_case.h"
#include "utils/streams/sources.h"

#include <functional>
#include <memory>

namespace brevalo {

namespace detail {
template <class Output> QCoro::Task<Result<ResultValue<Output>>> runToResult(std::function<QCoro::Task<Output>()> work)
{
    try {
        if constexpr (std::is_void_v<Output>) {
            auto running = work();
            co_await running;
            co_return Success<VoidParams>(std::nullopt);
        } else {
            auto running = work();
            auto value = co_await running;
            co_return Success<Output>(std::move(value));
        }
    } catch (...) {
        co_return errorToFailure(std::current_exception());
    }
}
} // namespace detail

// A call in the first shape of use case: a single-value stream that starts the work once it is listened
// to, yields its Success or, for any error (also one thrown before the first suspension), its Failure, and
// ends. It never fails as a stream. `work` is kept until the work is done.
template <class Output> rx::Stream<Result<ResultValue<Output>>> resultOf(std::function<QCoro::Task<Output>()> work)
{
    return rx::fromTask<Result<ResultValue<Output>>>(
        [work = std::move(work)] { return detail::runToResult<Output>(work); });
}

// A use case of the first shape: call(input) is resultOf(execute(input)).
template <class Input, class Output>
class UseCaseCallable : public UseCase<Input, Output>,
                        public std::enable_shared_from_this<UseCaseCallable<Input, Output>> {
public:
    using Value = ResultValue<Output>;

    rx::Stream<Result<Value>> call(Input input)
    {
        // The stream keeps the use case alive until the work is done.
        const auto self = this->shared_from_this();
        return resultOf<Output>([self, input] { return self->execute(input); });
    }
};

} // namespace brevalo
