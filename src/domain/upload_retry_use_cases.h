#pragma once

#include "data/repositories/setting_repository.h"
#include "domain/use_case_callable.h"

#include <memory>

namespace brevalo {

// Whether a failed capture cycle is tried again before the next regular one, then every change.
class GetUploadRetryStreamUseCase {
public:
    explicit GetUploadRetryStreamUseCase(std::shared_ptr<SettingRepository> repository)
        : repository_(std::move(repository))
    {}

    rx::Stream<bool> call() const { return repository_->uploadRetryStream(); }

private:
    std::shared_ptr<SettingRepository> repository_;
};

class SaveUploadRetryUseCase : public UseCaseCallable<bool, void> {
public:
    explicit SaveUploadRetryUseCase(std::shared_ptr<SettingRepository> repository) : repository_(std::move(repository))
    {}

    QCoro::Task<> execute(bool on) override
    {
        auto saving = repository_->saveUploadRetry(on);
        co_await saving;
    }

private:
    std::shared_ptr<SettingRepository> repository_;
};

} // namespace brevalo
