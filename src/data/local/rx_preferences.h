#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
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

// Typed key-value preferences over QSettings. Reads give absent for a missing key and throw
// PreferenceTypeError for a value of another kind; writes and removals reach the disk before they
// complete and throw PreferenceWriteError when they could not. keyChanged is emitted after each write
// or removal made through this object (other processes are not observed).
class RxPreferences : public QObject {
    Q_OBJECT

public:
    explicit RxPreferences(std::unique_ptr<QSettings> settings, QObject* parent = nullptr);
    ~RxPreferences() override;

    QCoro::Task<std::optional<QString>> getString(const QString& key) const;
    QCoro::Task<std::optional<qint64>> getInt(const QString& key) const;
    QCoro::Task<std::optional<bool>> getBool(const QString& key) const;

    QCoro::Task<> setString(const QString& key, const QString& value);
    QCoro::Task<> setInt(const QString& key, qint64 value);
    QCoro::Task<> setBool(const QString& key, bool value);
    QCoro::Task<> remove(const QString& key);

    QString fileName() const;

Q_SIGNALS:
    void keyChanged(const QString& key);

private:
    QVariant read(const QString& key) const;
    void write(const QString& key, const QVariant& value);

    std::unique_ptr<QSettings> settings_;
};

} // namespace brevalo
