#pragma once

#include "utils/streams/stream.h"
#include "utils/streams/subject.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>
#include <stdexcept>

namespace brevalo {

// A stored value exists but is not of the kind that was asked for.
class PreferenceTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The store could not be written (disk full, read-only folder, the file locked by another program).
class PreferenceWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Typed key-value preferences in one JSON file, with per-key observation. Reads give absent for a missing
// key and throw PreferenceTypeError for a value of another kind. Each write or removal replaces the whole
// file atomically before it returns and throws PreferenceWriteError when it could not; a failed write
// changes nothing, neither on disk nor in what reads return, and leaves later writes unaffected; removing a
// key that is not there does not touch the file. Every
// write or removal that succeeded is announced on changes() with its key (other processes are not
// observed).
//
// A file that cannot be parsed is moved aside (same folder, "<name>.damaged-<time>") and the store starts
// empty, so one damaged file costs a sign-in, not the program, and stays for a bug report.
class RxPreferences {
public:
    // Far above what the program writes (a few KiB); a larger file is damaged, not read.
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;

    explicit RxPreferences(QString filePath);

    RxPreferences(const RxPreferences&) = delete;
    RxPreferences& operator=(const RxPreferences&) = delete;

    std::optional<QString> getString(const QString& key) const;
    std::optional<qint64> getInt(const QString& key) const;
    std::optional<bool> getBool(const QString& key) const;

    void setString(const QString& key, const QString& value);
    void setInt(const QString& key, qint64 value);
    void setBool(const QString& key, bool value);
    void remove(const QString& key);

    // The keys written or removed, as it happens.
    rx::Stream<QString> changes() const { return changes_.stream(); }
    // The key's changes, starting with one event on listen (for "current value, then each change").
    rx::Stream<QString> observe(const QString& key) const;
    // Why the latest write or removal failed, absent once one succeeds again: the current value, then each
    // change. What could not be written lives on only where a caller kept it.
    rx::Stream<std::optional<QString>> writeFailureStream() const { return writeFailure_.stream().distinct(); }

    const QString& fileName() const { return filePath_; }

private:
    using Json = nlohmann::ordered_json;

    void load();
    const Json* find(const QString& key) const;
    void write(const QString& key, std::optional<Json> value);

    QString filePath_;
    Json values_ = Json::object();
    rx::PublishSubject<QString> changes_;
    rx::BehaviorSubject<std::optional<QString>> writeFailure_{std::nullopt};
};

} // namespace brevalo
