#pragma once

#include "data/local/secret_store.h"

namespace brevalo {

// The credential store through QtKeychain, under one service name.
class KeychainSecretStore : public SecretStore {
public:
    explicit KeychainSecretStore(QString service);

    QCoro::Task<std::optional<QString>> read(const QString& key) override;
    QCoro::Task<> write(const QString& key, const QString& value) override;
    QCoro::Task<> remove(const QString& key) override;

private:
    QString service_;
};

} // namespace brevalo
