#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <stdexcept>

namespace brevalo {

class SecretStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The operating system's credential store (Keychain, Credential Manager, Secret Service).
class SecretStore {
public:
    virtual ~SecretStore() = default;

    // Absent when nothing is stored or no store answers; throws SecretStoreError for other failures.
    virtual QCoro::Task<std::optional<QString>> read(const QString& key) = 0;
    // Throws SecretStoreError when the value could not be stored.
    virtual QCoro::Task<> write(const QString& key, const QString& value) = 0;
    // Succeeds when nothing is stored; throws SecretStoreError when a stored value could not be removed.
    virtual QCoro::Task<> remove(const QString& key) = 0;
};

} // namespace brevalo
