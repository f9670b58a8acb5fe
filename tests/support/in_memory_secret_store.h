#pragma once

#include "data/local/secret_store.h"

#include <QHash>

namespace brevalo::test {

// A credential store in memory that can play the failures met on real desktops.
class InMemorySecretStore : public SecretStore {
public:
    enum class Mode {
        Working,
        // No store answers (a headless session): writes and removals fail, reads find nothing.
        Unavailable,
        // Accepts writes and gives back nothing (a Secret Service that cannot prompt).
        Forgetful,
        // Gives back what it holds and refuses every change (a keychain that stopped taking writes).
        ReadOnly,
    };

    explicit InMemorySecretStore(Mode mode = Mode::Working) : mode(mode) {}

    Mode mode;
    QHash<QString, QString> values;

    QCoro::Task<std::optional<QString>> read(const QString& key) override
    {
        if ((mode != Mode::Working && mode != Mode::ReadOnly) || !values.contains(key))
            co_return std::nullopt;
        co_return values.value(key);
    }
    QCoro::Task<> write(const QString& key, const QString& value) override
    {
        if (mode == Mode::Unavailable || mode == Mode::ReadOnly)
            throw SecretStoreError("no credential store");
        if (mode == Mode::Working)
            values.insert(key, value);
        co_return;
    }
    QCoro::Task<> remove(const QString& key) override
    {
        if (mode == Mode::Unavailable || mode == Mode::ReadOnly)
            throw SecretStoreError("Unknown error");
        values.remove(key);
        co_return;
    }
};

} // namespace brevalo::test
