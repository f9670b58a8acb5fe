#include "data/local/keychain_secret_store.h"

#include <QCoro/QCoroSignal>
#include <qt6keychain/keychain.h>

namespace brevalo {
namespace {

// Runs a job to its end. The job deletes itself afterwards.
QCoro::Task<QKeychain::Error> run(QKeychain::Job* job, QString* errorText)
{
    job->setAutoDelete(false);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    const QKeychain::Error error = job->error();
    *errorText = job->errorString();
    job->deleteLater();
    co_return error;
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service) : service_(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainSecretStore::read(const QString& key)
{
    auto* job = new QKeychain::ReadPasswordJob(service_);
    job->setKey(key);
    QString errorText;
    job->setAutoDelete(false);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    const QKeychain::Error error = job->error();
    const QString value = job->textData();
    errorText = job->errorString();
    job->deleteLater();
    switch (error) {
    case QKeychain::NoError:
        co_return value;
    case QKeychain::EntryNotFound:
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        co_return std::nullopt;
    default:
        throw SecretStoreError("credential store read failed: " + errorText.toStdString());
    }
}

QCoro::Task<> KeychainSecretStore::write(const QString& key, const QString& value)
{
    auto* job = new QKeychain::WritePasswordJob(service_);
    job->setKey(key);
    job->setTextData(value);
    QString errorText;
    auto running = run(job, &errorText);
    if (co_await running != QKeychain::NoError)
        throw SecretStoreError("credential store write failed: " + errorText.toStdString());
}

QCoro::Task<> KeychainSecretStore::remove(const QString& key)
{
    auto* job = new QKeychain::DeletePasswordJob(service_);
    job->setKey(key);
    QString errorText;
    auto running = run(job, &errorText);
    switch (co_await running) {
    case QKeychain::NoError:
    case QKeychain::EntryNotFound:
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        co_return;
    default:
        throw SecretStoreError("credential store removal failed: " + errorText.toStdString());
    }
}

} // namespace brevalo
