#pragma once

#include <QString>

namespace brevalo {

// The OAuth client identifier and secret. Deliberately has no text form: the secret must never reach a
// log, a message or a diagnostic line.
class ClientCredentials {
public:
    ClientCredentials(QString id, QString secret) : id_(std::move(id)), secret_(std::move(secret)) {}

    const QString& id() const { return id_; }
    const QString& secret() const { return secret_; }

private:
    QString id_;
    QString secret_;
};

} // namespace brevalo
