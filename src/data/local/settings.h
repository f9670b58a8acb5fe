#pragma once

#include "data/local/rx_preferences.h"
#include "data/models/app_options.h"
#include "data/models/asset_capture.h"
#include "data/models/team.h"
#include "platform/display_choice.h"
#include "utils/streams/stream.h"
#include "utils/streams/subject.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brevalo {

class Settings;

// One row of the settings table, whatever its type: where it is stored, whether the administrator sets it,
// and whether its latest value still waits to be saved.
class SettingRow {
public:
    SettingRow(const SettingRow&) = delete;
    SettingRow& operator=(const SettingRow&) = delete;

    // The name the log uses ("uploadRetry").
    const QString& name() const { return name_; }
    // The key in the preferences file, read by every later version: never renamed.
    const QString& storedName() const { return storedName_; }
    // The administrator's file that sets this row, if one does: the user's controls show it, disabled, and
    // the verbs refuse to change it.
    const std::optional<QString>& managedBy() const { return managedBy_; }
    void setManagedBy(std::optional<QString> file) { managedBy_ = std::move(file); }
    // Whether the current value is in the file.
    bool saved() const { return !unsaved_; }

protected:
    SettingRow(Settings& table, QString name, QString storedName);
    virtual ~SettingRow() = default;

    // Writes the current value to the file; throws what the file throws.
    virtual void save(RxPreferences& preferences) const = 0;
    // The row has a new value: saved now, and again with every later write until a save succeeds.
    void changed();
    void unreadable(const std::exception& error) const;

private:
    friend class Settings;

    Settings& table_;
    QString name_;
    QString storedName_;
    std::optional<QString> managedBy_;
    bool unsaved_ = false;
};

// How a row's value is kept in the file: read (absent for a missing key; throws for one that cannot be
// read) and written (absent removes the key).
template <class T> struct SettingCodec {
    std::function<std::optional<T>(const RxPreferences&, const QString& storedName)> read;
    std::function<void(RxPreferences&, const QString& storedName, const T&)> write;
};

// A typed row: its value in memory, which a change replaces at once (the file follows behind it), and its
// changes. A missing or unreadable stored value reads as the row's default.
template <class T> class Setting : public SettingRow {
public:
    Setting(Settings& table, QString name, QString storedName, T fallback, SettingCodec<T> codec,
            const RxPreferences& preferences)
        : SettingRow(table, std::move(name), std::move(storedName)), fallback_(std::move(fallback)),
          codec_(std::move(codec)), value_(readFrom(preferences))
    {}

    const T& value() const { return *value_.value(); }
    // The current value, then every change: a value set again is delivered again, equal or not (the
    // selection's followers take each write as a new selection).
    rx::Stream<T> stream() const { return value_.stream(); }
    // The current value, then each one that differs from the one before (what a view shows).
    rx::Stream<T> valueStream() const { return value_.stream().distinct(); }
    // Takes effect at once for every reader and follower; then saved.
    void set(T value)
    {
        value_.add(std::move(value));
        changed();
    }
    // Changes the current value by `change` (read, change, set as one step: nothing runs between them).
    template <class Change> void update(Change change)
    {
        T next = value();
        change(next);
        set(std::move(next));
    }

private:
    T readFrom(const RxPreferences& preferences) const
    {
        try {
            return codec_.read(preferences, storedName()).value_or(fallback_);
        } catch (const std::exception& error) {
            unreadable(error);
            return fallback_;
        }
    }
    void save(RxPreferences& preferences) const override { codec_.write(preferences, storedName(), value()); }

    T fallback_;
    SettingCodec<T> codec_;
    rx::BehaviorSubject<T> value_;
};

// What the user sets, as one table: each row's value is read from the preferences file once, held in
// memory for every reader, and written through. A write that fails keeps the value for this run, says why
// on unsavedStream(), and is written again with each later change of any row until it is saved.
//
// The token, its time and the first-start flag are not settings: the preferences store keeps them.
class Settings {
    // Made before the rows, which read the file and join the table as they are made.
    std::shared_ptr<RxPreferences> preferences_;
    std::vector<SettingRow*> rows_;

public:
    explicit Settings(std::shared_ptr<RxPreferences> preferences);
    ~Settings();

    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // The rows. Their order is the order of the file's keys for a new installation.
    Setting<std::optional<Team>> team;
    // The chosen asset and whether its captures are paused.
    Setting<std::optional<AssetCapture>> selection;
    // Theme mode and locale, one stored record.
    Setting<AppOptions> appOptions;
    // Whether a failed capture cycle is tried again before the next regular one.
    Setting<bool> uploadRetry;
    // Whether a blank picture is uploaded all the same (a dashboard that is one colour on purpose).
    Setting<bool> uploadBlankFrames;
    // Whether a capture that looks like the sign's picture is held back rather than uploaded again.
    Setting<bool> uploadOnlyChanged;
    // Which display feeds the sign, and which part of it.
    Setting<DisplayChoice> display;

    // Why a setting could not be saved, absent while every one is: the current value, then every change.
    rx::Stream<std::optional<QString>> unsavedStream() const { return unsaved_.stream().distinct(); }
    // Why the latest save of a row failed; empty once every row is saved.
    const QString& saveFailure() const { return rowFailure_; }

    const std::vector<SettingRow*>& rows() const { return rows_; }

private:
    friend class SettingRow;

    void add(SettingRow& row) { rows_.push_back(&row); }
    void save();
    void tell();

    // Why the file's latest write failed, whoever wrote it (the token's fallback, the screen permission).
    std::optional<QString> fileFailure_;
    QString rowFailure_;
    rx::BehaviorSubject<std::optional<QString>> unsaved_{std::nullopt};
    rx::Subscription fileFailures_;
};

} // namespace brevalo
