#pragma once

#include "capture/screen_capturer_repository.h"
#include "domain/use_case_callable.h"

#include <memory>

namespace brevalo {

class RequestCaptureAccessUseCase : public UseCaseCallable<VoidParams, void> {
public:
    explicit RequestCaptureAccessUseCase(std::shared_ptr<ScreenCapturerRepository> repository)
        : repository_(std::move(repository))
    {}

    QCoro::Task<> execute(VoidParams) override { co_await repository_->requestAccess(); }

private:
    std::shared_ptr<ScreenCapturerRepository> repository_;
};

} // namespace brevalo
