// The masker's property: a secret placed in any of the forms a line can carry it in, amid arbitrary text,
// never survives masking. The first byte chooses the form, the next chooses the secret's length, then
// come the secret (mapped onto the characters tokens are made of) and the text around it.

#include "utils/secret_masker.h"

#include <QRegularExpression>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace brevalo;
    static const QStringList forms{
        QStringLiteral("Authorization: Bearer %1"),     QStringLiteral("Authorization: Basic %1"),
        QStringLiteral("headers: {Authorization: %1}"), QStringLiteral("authorization:bearer %1"),
        QStringLiteral(R"({"access_token":"%1"})"),     QStringLiteral(R"({\"refresh_token\":\"%1\"})"),
        QStringLiteral(R"("password": "%1 %1")"),       QStringLiteral("password=%1&x=1"),
        QStringLiteral("Token{refreshToken: %1}"),      QStringLiteral("Token{accessToken=%1, x=1}"),
        QStringLiteral("https://user:%1@host/"),        QStringLiteral("Set-Cookie: s=%1; Path=/"),
        QStringLiteral(R"("signature":"%1")"),          QStringLiteral(R"("auth":{"key":"%1","expires":"x"})"),
        QStringLiteral("client_secret = %1"),           QStringLiteral(R"({"id_token": "%1"})"),
    };
    static const QByteArray alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.~+=";
    if (size < 2)
        return 0;
    const QString& form = forms.at(data[0] % forms.size());
    const std::size_t length = 8 + data[1] % 57;
    if (size < 2 + length)
        return 0;
    QString secret;
    for (std::size_t i = 0; i < length; ++i)
        secret += QLatin1Char(alphabet.at(data[2 + i] % alphabet.size()));
    // The text around it, without the separators that would make it part of the secret's own member.
    QString around = QString::fromUtf8(reinterpret_cast<const char*>(data + 2 + length), qsizetype(size - 2 - length));
    around.remove(QRegularExpression(QStringLiteral(R"([:="\\])")));
    // A secret that the text around it also holds would be found there, masked or not.
    if (around.contains(secret))
        return 0;
    const qsizetype half = around.size() / 2;
    const QString line =
        around.left(half) + QStringLiteral(", ") + form.arg(secret) + QStringLiteral(", ") + around.mid(half);
    if (maskSecrets(line).contains(secret))
        std::abort();
    return 0;
}
