#include "domain/use_case.h"

namespace brevalo {

Failure errorToFailure(const std::exception_ptr& error)
{
    const ErrorValue cause = ErrorValue::fromException(error);
    qCDebug(lcDomain).noquote() << QStringLiteral("UseCase::errorToResult ") + cause.toText();
    if (const auto* remote = cause.as<RemoteDataSourceException>())
        return Failure(remote->messageText(), cause);
    if (const auto* local = cause.as<LocalDataSourceException>())
        return Failure(local->messageText(), cause);
    return Failure(cause.toText(), cause);
}

} // namespace brevalo
