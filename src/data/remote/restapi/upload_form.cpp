#include "data/remote/restapi/upload_form.h"

#include <QFile>
#include <QHttpMultiPart>

namespace brevalo {
namespace {

QString scalarText(const Json& value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

bool isAscii(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

void UploadForm::addEntry(const QString& name, const Json& value)
{
    if (value.is_null())
        return;
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it)
            addEntry(name + u'[' + QString::fromStdString(it.key()) + u']', it.value());
        return;
    }
    if (value.is_array()) {
        int index = 0;
        for (const Json& element : value) {
            if (element.is_object() || element.is_array())
                addEntry(name + u'[' + QString::number(index) + u']', element);
            else
                addEntry(name, element);
            ++index;
        }
        return;
    }
    addText(name, scalarText(value));
}

void UploadForm::addText(const QString& name, const QString& value)
{
    textParts_.append({name, value});
}

QByteArray UploadForm::escapedName(const QString& name)
{
    QByteArray escaped = name.toUtf8();
    escaped.replace("\r\n", "%0D%0A");
    escaped.replace('\r', "%0D");
    escaped.replace('\n', "%0A");
    escaped.replace('"', "%22");
    return escaped;
}

std::unique_ptr<QHttpMultiPart> UploadForm::build(std::unique_ptr<QFile> file, const QString& fileName) const
{
    auto form = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    for (const TextPart& part : textParts_) {
        QHttpPart text;
        text.setRawHeader("content-disposition", "form-data; name=\"" + escapedName(part.name) + '"');
        if (!isAscii(part.value)) {
            text.setRawHeader("content-type", "text/plain; charset=utf-8");
            text.setRawHeader("content-transfer-encoding", "binary");
        }
        text.setBody(part.value.toUtf8());
        form->append(text);
    }
    QHttpPart filePart;
    filePart.setRawHeader("content-disposition",
                          "form-data; name=\"file\"; filename=\"" + escapedName(fileName) + '"');
    filePart.setRawHeader("content-type", "application/octet-stream");
    file->setParent(form.get());
    filePart.setBodyDevice(file.release());
    form->append(filePart);
    return form;
}

QString UploadForm::describe(const QString& fileName, qint64 fileSize) const
{
    QStringList parts;
    for (const TextPart& part : textParts_)
        parts << part.name + u'=' + part.value;
    parts << QStringLiteral("file=%1 <%2 bytes>").arg(fileName).arg(fileSize);
    return u'{' + parts.join(QStringLiteral(", ")) + u'}';
}

} // namespace brevalo
