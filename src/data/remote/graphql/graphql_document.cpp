#include "data/remote/graphql/graphql_document.h"

#include <QStringList>

namespace brevalo {
namespace {

bool isNameStart(QChar c)
{
    return c == u'_' || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || (c >= u'0' && c <= u'9');
}

// Words (names, numbers, strings, variables) need a space between them; punctuators do not.
bool isWordLike(const QString& token)
{
    const QChar first = token.front();
    return isNameChar(first) || first == u'-' || first == u'"' || first == u'$';
}

QStringList tokenize(const QString& source)
{
    QStringList tokens;
    qsizetype i = 0;
    const qsizetype n = source.size();
    while (i < n) {
        const QChar c = source.at(i);
        if (c.isSpace() || c == u',' || c == QChar(0xFEFF)) {
            ++i;
        } else if (c == u'#') {
            while (i < n && source.at(i) != u'\n' && source.at(i) != u'\r')
                ++i;
        } else if (source.mid(i, 3) == u"...") {
            tokens << QStringLiteral("...");
            i += 3;
        } else if (QStringView(u"!$&()/:=@[]{}|").contains(c)) {
            // "$" joins the name that follows it: "$nTeamId".
            if (c == u'$' && i + 1 < n && isNameStart(source.at(i + 1))) {
                qsizetype end = i + 1;
                while (end < n && isNameChar(source.at(end)))
                    ++end;
                tokens << source.mid(i, end - i);
                i = end;
            } else {
                tokens << QString(c);
                ++i;
            }
        } else if (source.mid(i, 3) == u"\"\"\"") {
            const qsizetype end = source.indexOf(QStringLiteral("\"\"\""), i + 3);
            if (end < 0)
                throw GraphqlSyntaxError("unterminated block string");
            tokens << source.mid(i, end + 3 - i);
            i = end + 3;
        } else if (c == u'"') {
            qsizetype end = i + 1;
            while (end < n && source.at(end) != u'"') {
                if (source.at(end) == u'\\')
                    ++end;
                if (source.at(end) == u'\n')
                    throw GraphqlSyntaxError("line break in a string");
                ++end;
            }
            if (end >= n)
                throw GraphqlSyntaxError("unterminated string");
            tokens << source.mid(i, end + 1 - i);
            i = end + 1;
        } else if (isNameChar(c) || c == u'-') {
            qsizetype end = i + 1;
            while (end < n && (isNameChar(source.at(end)) || source.at(end) == u'.' ||
                               ((source.at(end) == u'+' || source.at(end) == u'-') &&
                                (source.at(end - 1) == u'e' || source.at(end - 1) == u'E'))))
                ++end;
            tokens << source.mid(i, end - i);
            i = end;
        } else {
            throw GraphqlSyntaxError("unexpected character in GraphQL document: " + QString(c).toStdString());
        }
    }
    return tokens;
}

} // namespace

GraphqlDocument::GraphqlDocument(const QString& source)
{
    const QStringList tokens = tokenize(source);
    if (tokens.isEmpty())
        throw GraphqlSyntaxError("empty GraphQL document");
    if (tokens.front() == u"mutation")
        type_ = GraphqlOperationType::Mutation;
    else if (tokens.front() == u"subscription")
        type_ = GraphqlOperationType::Subscription;
    QString printed;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (i > 0 && isWordLike(tokens.at(i - 1)) && isWordLike(tokens.at(i)))
            printed += u' ';
        printed += tokens.at(i);
    }
    printed_ = printed;
}

} // namespace brevalo
