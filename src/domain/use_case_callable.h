#pragma once

#include "domain/use_case.h"
#include "utils/streams/sources.h"

#include <memory>

namespace brevalo {

// A use case of the first shape: call(input) is a single-value stream that runs execute(input) once it
// is listened to, yields its Success or, for any error (also one thrown before the first suspension),
// its Failure, and ends. It never fails as a stream.
template <class Input, class Output>
class UseCaseCallable : public UseCase<Input, Output>,
                        public std::enable_shared_from_this<UseCaseCallable<Input, Output>> {
public:
    using Value = ResultValue<Output>;

    rx::Stream<Result<Value>> call(Input input)
    {
        // The stream keeps the use case alive until the work is done.
        const auto self = this->shared_from_this();
        return rx::fromTask<Result<Value>>([self, input] { return run(self, input); });
    }

private:
    static QCoro::Task<Result<Value>> run(std::shared_ptr<UseCaseCallable> self, Input input)
    {
        try {
            if constexpr (std::is_void_v<Output>) {
                auto running = self->execute(std::move(input));
                co_await running;
                co_return UseCase<Input, Output>::successToResult();
            } else {
                auto running = self->execute(std::move(input));
                auto value = co_await running;
                co_return UseCase<Input, Output>::successToResult(std::move(value));
            }
        } catch (...) {
            co_return UseCase<Input, Output>::errorToResult(std::current_exception());
        }
    }
};

} // namespace brevalo
