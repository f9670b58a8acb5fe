#include "data/exceptions/exceptions.h"

namespace brevalo {

const char* BrevaloException::what() const noexcept
{
    try {
        what_ = toText().toStdString();
    } catch (...) {
        return "BrevaloException";
    }
    return what_.c_str();
}

} // namespace brevalo
