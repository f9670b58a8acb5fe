#pragma once

#include "capture/screen_capturer_repository.h"
#include "domain/use_case_callable.h"

#include <memory>

namespace brevalo {

class CaptureAccessAllowedUseCase : public UseCaseCallable<VoidParams, bool> {
public:
    explicit CaptureAccessAllowedUseCase(std::shared_ptr<ScreenCapturerRepository> repository)
        : repository_(std::move(repository))
    {}

    QCoro::Task<bool> execute(VoidParams) override { co_return co_await repository_->isAccessAllowed(); }

private:
    std::shared_ptr<ScreenCapturerRepository> repository_;
};

} // namespace brevalo
