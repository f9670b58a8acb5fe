#include "multipart_form.h"

#include <QList>
#include <QRegularExpression>

namespace brevalo::demo {

namespace {

std::optional<QByteArray> boundaryOf(const QByteArray& contentType)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*multipart/form-data\s*;.*\bboundary=("[^"]+"|[^;\s]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(contentType));
    if (!match.hasMatch())
        return std::nullopt;
    QString boundary = match.captured(1);
    if (boundary.startsWith(u'"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    return boundary.toLatin1();
}

std::optional<QString> dispositionValue(const QString& disposition, const QString& key)
{
    const QRegularExpression pattern(QStringLiteral(R"re((?:^|;)\s*%1="([^"]*)")re").arg(key),
                                     QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(disposition);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

} // namespace

std::optional<MultipartForm> MultipartForm::parse(const QByteArray& contentType, const QByteArray& body)
{
    const auto boundary = boundaryOf(contentType);
    if (!boundary)
        return std::nullopt;
    const QByteArray delimiter = "--" + *boundary;
    qsizetype pos = body.indexOf(delimiter);
    if (pos < 0)
        return std::nullopt;
    pos += delimiter.size();

    MultipartForm form;
    while (true) {
        if (body.mid(pos, 2) == "--")
            return form;
        if (body.mid(pos, 2) != "\r\n")
            return std::nullopt;
        pos += 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", pos);
        if (headersEnd < 0)
            return std::nullopt;
        Part part;
        bool named = false;
        for (const QByteArray& line : body.mid(pos, headersEnd - pos).split('\n')) {
            const QByteArray header = line.trimmed();
            const qsizetype colon = header.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray key = header.left(colon).trimmed().toLower();
            const QByteArray value = header.mid(colon + 1).trimmed();
            if (key == "content-disposition") {
                const QString disposition = QString::fromUtf8(value);
                if (const auto name = dispositionValue(disposition, QStringLiteral("name"))) {
                    part.name = *name;
                    named = true;
                }
                part.fileName = dispositionValue(disposition, QStringLiteral("filename"));
            } else if (key == "content-type") {
                part.contentType = value;
            }
        }
        if (!named)
            return std::nullopt;
        const qsizetype dataStart = headersEnd + 4;
        const qsizetype next = body.indexOf(QByteArray("\r\n" + delimiter), dataStart);
        if (next < 0)
            return std::nullopt;
        part.data = body.mid(dataStart, next - dataStart);
        form.parts_.push_back(std::move(part));
        pos = next + 2 + delimiter.size();
    }
}

const MultipartForm::Part* MultipartForm::part(const QString& name) const
{
    for (const Part& part : parts_)
        if (part.name == name)
            return &part;
    return nullptr;
}

} // namespace brevalo::demo
