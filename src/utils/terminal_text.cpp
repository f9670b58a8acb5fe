#include "utils/terminal_text.h"

namespace brevalo {

QString escapeControlCharacters(const QString& line)
{
    QString escaped;
    escaped.reserve(line.size());
    for (const QChar c : line) {
        const char16_t code = c.unicode();
        // C0, DEL and C1: the last are control sequences too on terminals that read them (CSI is U+009B).
        if (code < 0x20 || (code >= 0x7f && code <= 0x9f))
            escaped += QStringLiteral("\\u%1").arg(int(code), 4, 16, QLatin1Char('0'));
        else
            escaped += c;
    }
    return escaped;
}

} // namespace brevalo
