#pragma once

#include "data/remote/http/http_response.h"

#include <stdexcept>

namespace brevalo {

// A failed HTTP call, by kind, as the mapping into the program's failures needs it.
class HttpClientError : public std::runtime_error {
public:
    enum class Kind { ConnectTimeout, SendTimeout, ReceiveTimeout, BadResponse, TooLarge, Cancel, Other };

    HttpClientError(Kind kind, const std::string& message, std::optional<HttpResponse> response = std::nullopt)
        : std::runtime_error(message), kind_(kind), response_(std::move(response))
    {}

    Kind kind() const { return kind_; }
    // The answer, for BadResponse.
    const std::optional<HttpResponse>& response() const { return response_; }
    bool isTimeout() const
    {
        return kind_ == Kind::ConnectTimeout || kind_ == Kind::SendTimeout || kind_ == Kind::ReceiveTimeout;
    }

private:
    Kind kind_;
    std::optional<HttpResponse> response_;
};

} // namespace brevalo
