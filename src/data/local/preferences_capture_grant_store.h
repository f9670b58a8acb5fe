#pragma once

#include "platform/capture_grant_store.h"

#include <memory>

namespace brevalo {

class RxPreferences;

// The desktop's capture permission in the preferences file, beside the other choices of this computer's
// user; kept across sign-outs, since it belongs to the desktop, not to the account.
//
// A grant that cannot be written (a full disk) is kept in memory for this run and written with the next
// save: a portal's single-use token is spent the moment its successor comes, so the file's older token
// would only meet the desktop's question, which nobody answers on an unattended computer.
class PreferencesCaptureGrantStore : public CaptureGrantStore {
public:
    explicit PreferencesCaptureGrantStore(std::shared_ptr<RxPreferences> preferences);

    std::optional<QString> load() const override;
    void save(const std::optional<QString>& grant) override;

private:
    std::shared_ptr<RxPreferences> preferences_;
    // The grant that the file does not hold yet; absent when the file is up to date.
    std::optional<std::optional<QString>> unsaved_;
};

} // namespace brevalo
