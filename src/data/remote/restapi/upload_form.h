#pragma once

#include "data/models/record/json.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class QFile;

namespace brevalo {

class RequestBody;

// The multipart form of a capture upload. Text parts first, in entry order, the file part last; the file
// streams from disk as the request is sent.
class UploadForm {
public:
    struct TextPart {
        QString name;
        QString value;
        bool operator==(const TextPart&) const = default;
    };

    // Adds the parts of one entry: nothing for an absent (null) value; one part for a text, number or
    // boolean; for an object one entry per member, named name[member]; for a list, a part per scalar
    // element named like the list, or name[index] for an element that is an object or a list.
    void addEntry(const QString& name, const Json& value);
    void addText(const QString& name, const QString& value);

    const QList<TextPart>& textParts() const { return textParts_; }

    struct Body {
        std::unique_ptr<RequestBody> content;
        // "multipart/form-data" with the boundary.
        QByteArray contentType;
    };

    // The form with the file as the last part, named "file". The file must be open for reading; the form
    // takes it over. Part names have line breaks written as "%0D%0A" and double quotes as "%22".
    Body build(std::unique_ptr<QFile> file, const QString& fileName) const;

    // What the logger writes for the form: the text parts, and the file by its name and size.
    QString describe(const QString& fileName, qint64 fileSize) const;

    static QByteArray escapedName(const QString& name);

private:
    QList<TextPart> textParts_;
};

} // namespace brevalo
