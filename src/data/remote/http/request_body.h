#pragma once

#include <QByteArray>
#include <QIODevice>

#include <memory>
#include <vector>

namespace brevalo {

// A request body that is read once, front to back, from a chain of parts (bytes, or an open file read
// from where it stands, so a large file streams from disk).
//
// Qt re-sends a request whose connection was reset before the answer came, by rewinding its body. This
// body cannot be rewound once any of it was read: a POST that could have reached the service (a token
// renewal, an upload) is never sent a second time behind the program's back; Qt fails the call with
// ContentReSendError instead, which the client reports as a network failure. A request whose body was
// not read yet (a kept-alive connection found closed before sending) may still be sent on a new one.
class RequestBody : public QIODevice {
public:
    RequestBody();
    explicit RequestBody(QByteArray bytes);
    ~RequestBody() override;

    void append(QByteArray bytes);
    // The device must be open for reading and of known size; the body owns it from now on.
    void append(std::unique_ptr<QIODevice> device);

    // The whole body, for the Content-Length header.
    qint64 size() const override { return size_; }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return size_ - produced_ + QIODevice::bytesAvailable(); }
    bool reset() override { return produced_ == 0; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    struct Part {
        QByteArray bytes;
        std::unique_ptr<QIODevice> device;
        qint64 size = 0;
        qint64 read = 0;
    };

    std::vector<Part> parts_;
    std::size_t current_ = 0;
    qint64 size_ = 0;
    qint64 produced_ = 0;
};

} // namespace brevalo
