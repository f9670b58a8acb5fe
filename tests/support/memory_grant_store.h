#pragma once

#include "platform/capture_grant_store.h"

#include <optional>

namespace brevalo::test {

// The screen-cast grant in memory, as the portal's tests and its benchmark keep it.
class MemoryGrantStore : public CaptureGrantStore {
public:
    std::optional<QString> load() const override { return grant; }
    void save(const std::optional<QString>& value) override { grant = value; }

    std::optional<QString> grant;
};

} // namespace brevalo::test
