#include "data/remote/restapi/upload_form.h"

#include "data/remote/http/request_body.h"

#include <QFile>
#include <QRandomGenerator>

namespace brevalo {
namespace {

QString scalarText(const Json& value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

// As long and as unlikely to appear in a part as the boundaries Qt's own multipart writer makes.
QByteArray newBoundary()
{
    QByteArray random(24, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
    return "boundary_.oOo._" + random.toBase64();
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

UploadForm::Body UploadForm::build(std::unique_ptr<QFile> file, const QString& fileName) const
{
    const QByteArray boundary = newBoundary();
    QByteArray head;
    for (const TextPart& part : textParts_) {
        head += "--" + boundary + "\r\ncontent-disposition: form-data; name=\"" + escapedName(part.name) + "\"\r\n";
        if (!isAscii(part.value))
            head += "content-type: text/plain; charset=utf-8\r\ncontent-transfer-encoding: binary\r\n";
        head += "\r\n" + part.value.toUtf8() + "\r\n";
    }
    head += "--" + boundary + "\r\ncontent-disposition: form-data; name=\"file\"; filename=\"" + escapedName(fileName) +
            "\"\r\ncontent-type: application/octet-stream\r\n\r\n";

    auto content = std::make_unique<RequestBody>(std::move(head));
    content->append(std::move(file));
    content->append("\r\n--" + boundary + "--\r\n");
    return Body{std::move(content), "multipart/form-data; boundary=\"" + boundary + '"'};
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
