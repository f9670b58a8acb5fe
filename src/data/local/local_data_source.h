#pragma once

#include <QCoro/QCoroTask>

#include <optional>

namespace brevalo {

// The program's persisted preferences and in-memory session state.
class LocalDataSource {
public:
    virtual ~LocalDataSource() = default;

    // Absent on a fresh installation; the only value ever stored is false.
    virtual QCoro::Task<std::optional<bool>> isFirstTime() = 0;
    virtual QCoro::Task<> saveFirstTime(bool firstTime) = 0;
};

} // namespace brevalo
