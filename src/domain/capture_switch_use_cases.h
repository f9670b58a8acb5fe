#pragma once

#include "data/repositories/setting_repository.h"
#include "domain/use_case_callable.h"

#include <memory>

namespace brevalo {

// A stored setting of the captures, then every change.
template <class T, rx::Stream<T> (SettingRepository::*Stream)()> class GetCaptureSettingStreamUseCase {
public:
    explicit GetCaptureSettingStreamUseCase(std::shared_ptr<SettingRepository> repository)
        : repository_(std::move(repository))
    {}

    rx::Stream<T> call() const { return (*repository_.*Stream)(); }

private:
    std::shared_ptr<SettingRepository> repository_;
};

template <class T, QCoro::Task<> (SettingRepository::*Save)(T)>
class SaveCaptureSettingUseCase : public UseCaseCallable<T, void> {
public:
    explicit SaveCaptureSettingUseCase(std::shared_ptr<SettingRepository> repository)
        : repository_(std::move(repository))
    {}

    QCoro::Task<> execute(T value) override
    {
        auto saving = (*repository_.*Save)(std::move(value));
        co_await saving;
    }

private:
    std::shared_ptr<SettingRepository> repository_;
};

template <rx::Stream<bool> (SettingRepository::*Stream)()>
using GetCaptureSwitchStreamUseCase = GetCaptureSettingStreamUseCase<bool, Stream>;
template <QCoro::Task<> (SettingRepository::*Save)(bool)>
using SaveCaptureSwitchUseCase = SaveCaptureSettingUseCase<bool, Save>;

// Whether a failed capture cycle is tried again before the next regular one.
using GetUploadRetryStreamUseCase = GetCaptureSwitchStreamUseCase<&SettingRepository::uploadRetryStream>;
using SaveUploadRetryUseCase = SaveCaptureSwitchUseCase<&SettingRepository::saveUploadRetry>;
// Whether a blank picture is uploaded all the same rather than held back.
using GetUploadBlankFramesStreamUseCase = GetCaptureSwitchStreamUseCase<&SettingRepository::uploadBlankFramesStream>;
using SaveUploadBlankFramesUseCase = SaveCaptureSwitchUseCase<&SettingRepository::saveUploadBlankFrames>;
// Whether a capture is uploaded only when the screen changed.
using GetUploadOnlyChangedStreamUseCase = GetCaptureSwitchStreamUseCase<&SettingRepository::uploadOnlyChangedStream>;
using SaveUploadOnlyChangedUseCase = SaveCaptureSwitchUseCase<&SettingRepository::saveUploadOnlyChanged>;
// Which display, and which part of it, the captures take.
using GetDisplayChoiceStreamUseCase =
    GetCaptureSettingStreamUseCase<DisplayChoice, &SettingRepository::displayChoiceStream>;
using SaveDisplayChoiceUseCase = SaveCaptureSettingUseCase<DisplayChoice, &SettingRepository::saveDisplayChoice>;

// Why the settings cannot be saved (absent while they can), then every change: the status says so, since
// what is not saved is lost at the next start.
class GetSettingsWriteFailureStreamUseCase {
public:
    explicit GetSettingsWriteFailureStreamUseCase(std::shared_ptr<SettingRepository> repository)
        : repository_(std::move(repository))
    {}

    rx::Stream<std::optional<QString>> call() const { return repository_->settingsWriteFailureStream(); }

private:
    std::shared_ptr<SettingRepository> repository_;
};

} // namespace brevalo
