#include "utils/secret_masker.h"

#include <QRegularExpression>

namespace brevalo {
namespace {

const QString mask = QStringLiteral("***");

// Names whose value is a secret, however a line spells the member: quoted or not, JSON inside a quoted
// string (\"password\"), a form field, a record's "name: value" or "name=value".
const QString secretNames =
    QStringLiteral("access_?token|refresh_?token|id_?token|token|password|passwd|client_?secret|secret|signature|"
                   "auth|api[_-]?key|authorization|set-cookie|cookie");
// Words before a secret's name, joined by hyphens: X-Amz-Signature, X-Amz-Security-Token, x-api-key,
// Proxy-Authorization.
const QString hyphenatedPrefix = QStringLiteral("(?:[A-Za-z0-9]+-)*");

QString replaceValues(const QString& line)
{
    // Key, separator, then the value in one of its forms: JSON quoted inside a string, quoted, an object
    // (the upload's "auth"), or a bare word (which, after an authorization or cookie header, runs to the
    // end of the header value). A quote or an object that the line's end cuts short runs to that end.
    static const QRegularExpression member(
        QStringLiteral(R"re((?<![\w-])(\\?"?))re") + hyphenatedPrefix + QStringLiteral("(?:") + secretNames +
            QStringLiteral(R"re()\1(\s*[:=]\s*)(?:(\\")(?:[^\\]|\\(?!"))*?(?:\\"|$)|(")(?:[^"\\]|\\.)*(?:"|$)|)re"
                           R"re(\{[^{}]*(?:\}|$)|((?:[^\s&,;}"\]\\]|(?<=[a-z]) (?=[A-Za-z0-9*]))+)))re"),
        QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype from = 0;
    for (auto it = member.globalMatch(line); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString value = match.captured(0).mid(match.capturedEnd(2) - match.capturedStart(0));
        // Already masked: left alone.
        const QString bare = value.trimmed().remove(u'"').remove(u'\\');
        out += QStringView(line).mid(from, match.capturedStart(0) - from);
        out += QStringView(line).mid(match.capturedStart(0), match.capturedEnd(2) - match.capturedStart(0));
        if (bare == mask || bare.endsWith(mask))
            out += value;
        else if (match.capturedLength(3) > 0)
            out += QStringLiteral("\\\"***\\\"");
        else if (match.capturedLength(4) > 0 || value.startsWith(u'{'))
            out += QStringLiteral("\"***\"");
        else
            out += mask;
        from = match.capturedEnd(0);
    }
    out += QStringView(line).mid(from);
    return out;
}

// A lone surrogate (half of a character cut off, or bytes that never were text) makes every regular
// expression refuse the whole line, which would then go out unmasked: it becomes U+FFFD first.
QString wellFormed(const QString& line)
{
    QString text = line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

} // namespace

bool isSecretName(const QString& name)
{
    static const QRegularExpression whole(QRegularExpression::anchoredPattern(secretNames),
                                          QRegularExpression::CaseInsensitiveOption);
    return whole.match(name).hasMatch();
}

QString maskSecrets(const QString& line)
{
    // user:password@ in an address.
    static const QRegularExpression userInfo(QStringLiteral(R"re(\b([a-z][a-z0-9+.-]*://)[^/\s@"]+@)re"),
                                             QRegularExpression::CaseInsensitiveOption);
    // A credential after its scheme, wherever it stands.
    static const QRegularExpression schemes(QStringLiteral(R"re(\b(Bearer|Basic)(\s+)[A-Za-z0-9._~+/=-]+)re"),
                                            QRegularExpression::CaseInsensitiveOption);
    // A JSON Web Token on its own, whatever names it: a base64url header that starts with {" and two dots.
    static const QRegularExpression webToken(
        QStringLiteral(R"re(\beyJ[A-Za-z0-9_-]+\.[A-Za-z0-9_-]+\.[A-Za-z0-9_-]*)re"));
    QString masked = wellFormed(line);
    masked.replace(userInfo, QStringLiteral("\\1***@"));
    masked.replace(schemes, QStringLiteral("\\1\\2***"));
    masked.replace(webToken, mask);
    return replaceValues(masked);
}

void writeMaskedLine(std::FILE* stream, const QString& line)
{
    const QByteArray bytes = maskSecrets(line).toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace brevalo
