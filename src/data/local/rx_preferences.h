#pragma once

#include "utils/streams/stream.h"
#include "utils/streams/subject.h"

#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

class QSettings;

namespace brevalo {

// A stored value exists but is not of the kind that was asked for.
class PreferenceTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The store could not be written (disk full, read-only file, malformed file).
class PreferenceWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Typed key-value preferences over QSettings with per-key observation. Reads give absent for a missing
// key and throw PreferenceTypeError for a value of another kind; writes and removals reach the disk
// before they return and throw PreferenceWriteError when they could not. Every write or removal made
// through this object is announced on changes() with its key (other processes are not observed).
class RxPreferences {
public:
    explicit RxPreferences(std::unique_ptr<QSettings> settings);
    ~RxPreferences();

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

    QString fileName() const;

private:
    void write(const QString& key, const QVariant& value);

    std::unique_ptr<QSettings> settings_;
    rx::PublishSubject<QString> changes_;
};

} // namespace brevalo
