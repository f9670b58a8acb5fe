#include "data/remote/http/request_body.h"

#include <cstring>

namespace brevalo {

RequestBody::RequestBody()
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

RequestBody::RequestBody(QByteArray bytes) : RequestBody()
{
    append(std::move(bytes));
}

RequestBody::~RequestBody() = default;

void RequestBody::append(QByteArray bytes)
{
    const qint64 size = bytes.size();
    parts_.push_back(Part{std::move(bytes), nullptr, size, 0});
    size_ += size;
}

void RequestBody::append(std::unique_ptr<QIODevice> device)
{
    const qint64 size = device->size() - device->pos();
    parts_.push_back(Part{{}, std::move(device), size, 0});
    size_ += size;
}

qint64 RequestBody::readData(char* data, qint64 maxSize)
{
    qint64 written = 0;
    while (written < maxSize && current_ < parts_.size()) {
        Part& part = parts_[current_];
        const qint64 wanted = std::min(maxSize - written, part.size - part.read);
        qint64 got = 0;
        if (part.device) {
            got = part.device->read(data + written, wanted);
            if (got < 0 || (got == 0 && wanted > 0)) {
                // The file shrank or failed under us: end the body short; the declared length makes the
                // service reject it, and Qt reports the call as failed.
                setErrorString(part.device->errorString());
                return written > 0 ? written : -1;
            }
        } else {
            std::memcpy(data + written, part.bytes.constData() + part.read, std::size_t(wanted));
            got = wanted;
        }
        part.read += got;
        written += got;
        if (part.read == part.size)
            ++current_;
    }
    produced_ += written;
    return written;
}

} // namespace brevalo
