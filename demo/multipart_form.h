#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace brevalo::demo {

// A multipart/form-data body split into its parts (RFC 7578), as far as an upload service reads it: each
// part's name, file name, content type and bytes.
class MultipartForm {
public:
    struct Part {
        QString name;
        std::optional<QString> fileName;
        QByteArray contentType;
        QByteArray data;
    };

    // std::nullopt when the content type names no boundary or the body is not framed by it.
    static std::optional<MultipartForm> parse(const QByteArray& contentType, const QByteArray& body);

    const std::vector<Part>& parts() const { return parts_; }
    // The first part of that name.
    const Part* part(const QString& name) const;

private:
    std::vector<Part> parts_;
};

} // namespace brevalo::demo
