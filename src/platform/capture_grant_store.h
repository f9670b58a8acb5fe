#pragma once

#include <QString>

#include <optional>

namespace brevalo {

// Where a capture permission that the desktop hands out is kept between runs: on Wayland the screen-cast
// portal's restore token, which lets later captures skip the desktop's question. Not a secret: it names a
// choice of the desktop's user, only valid for this program on this desktop.
class CaptureGrantStore {
public:
    virtual ~CaptureGrantStore() = default;

    virtual std::optional<QString> load() const = 0;
    // Absent forgets the permission.
    virtual void save(const std::optional<QString>& grant) = 0;
};

} // namespace brevalo
