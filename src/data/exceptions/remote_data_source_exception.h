#pragma once

#include "data/exceptions/exceptions.h"
#include "data/models/error_response.h"

#include <optional>

namespace brevalo {

// The remote family: every failure of the data layer's talk with the service. Except for the time-out
// and the bad-status kinds, all of them print as "RemoteDataSourceException{message=...}".
class RemoteDataSourceException : public CustomException {
    BREVALO_EXCEPTION_TYPE(RemoteDataSourceException)

public:
    using CustomException::CustomException;

    QString toText() const override
    {
        return QStringLiteral("RemoteDataSourceException{message=") + messageText() + u'}';
    }
};

// The profile lists no team: nothing can be chosen or captured for this account until an administrator
// adds it to one, so trying again does not help. Prints as its family does.
class NoTeamException : public RemoteDataSourceException {
    BREVALO_EXCEPTION_TYPE(NoTeamException)

public:
    using RemoteDataSourceException::RemoteDataSourceException;
};

// A GraphQL operation failed; error() holds the GraphqlErrorExtensions of the server's error.
class GraphqlException : public RemoteDataSourceException {
    BREVALO_EXCEPTION_TYPE(GraphqlException)

public:
    using RemoteDataSourceException::RemoteDataSourceException;
};

// The token could not be renewed.
class RefreshTokenException : public RemoteDataSourceException {
    BREVALO_EXCEPTION_TYPE(RefreshTokenException)

public:
    using RemoteDataSourceException::RemoteDataSourceException;
};

class NetworkException : public RemoteDataSourceException {
    BREVALO_EXCEPTION_TYPE(NetworkException)

public:
    using RemoteDataSourceException::RemoteDataSourceException;
};

// An answer body that could not be decoded.
class DeserializeException : public RemoteDataSourceException {
    BREVALO_EXCEPTION_TYPE(DeserializeException)

public:
    using RemoteDataSourceException::RemoteDataSourceException;
};

// An answer with a failure status, with the decoded error body where there was one.
class ResponseException : public RemoteDataSourceException {
    BREVALO_EXCEPTION_TYPE(ResponseException)

public:
    explicit ResponseException(std::optional<QString> message = std::nullopt, ErrorValue error = {},
                               std::optional<qint64> statusCode = std::nullopt,
                               std::optional<ErrorResponse> errorResponse = std::nullopt)
        : RemoteDataSourceException(std::move(message), std::move(error)), statusCode_(statusCode),
          errorResponse_(std::move(errorResponse))
    {}

    const std::optional<qint64>& statusCode() const { return statusCode_; }
    const std::optional<ErrorResponse>& errorResponse() const { return errorResponse_; }

    QString toText() const override
    {
        return QStringLiteral("RemoteDataSourceResponseException{statusCode=") +
               (statusCode_ ? QString::number(*statusCode_) : QStringLiteral("null")) + QStringLiteral(", message=") +
               messageText() + u'}';
    }

private:
    std::optional<qint64> statusCode_;
    std::optional<ErrorResponse> errorResponse_;
};

class TimeoutException : public RemoteDataSourceException {
    BREVALO_EXCEPTION_TYPE(TimeoutException)

public:
    using RemoteDataSourceException::RemoteDataSourceException;

    QString toText() const override
    {
        return QStringLiteral("RemoteDataSourceTimeoutException{message=") + messageText() + u'}';
    }
};

} // namespace brevalo
