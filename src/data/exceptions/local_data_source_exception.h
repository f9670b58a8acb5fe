#pragma once

#include "data/exceptions/exceptions.h"

namespace brevalo {

// A write or removal of the preferences store failed.
class LocalDataSourceException : public CustomException {
    BREVALO_EXCEPTION_TYPE(LocalDataSourceException)

public:
    using CustomException::CustomException;
};

} // namespace brevalo
