#include "utils/secret_masker.h"

#include <QRandomGenerator>
#include <QStringList>

#include <gmock/gmock.h>

namespace brevalo {
namespace {

TEST(SecretMaskerTest, SecretsAreMaskedInWhateverFormTheyArrive)
{
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("headers: {Authorization: Bearer eyJhbGciOi.x-y_z}"),
         QStringLiteral("headers: {Authorization: Bearer ***}")},
        {QStringLiteral("Authorization: Basic ZGVtbzpzZWNyZXQ="), QStringLiteral("Authorization: Basic ***")},
        {QStringLiteral("Authorization:bearer eyJ.x"), QStringLiteral("Authorization:bearer ***")},
        {QStringLiteral("headers: {Authorization: eyJhbGciOi.raw, Accept: */*}"),
         QStringLiteral("headers: {Authorization: ***, Accept: */*}")},
        {QStringLiteral(R"({"access_token":"abc123","token_type":"bearer","refresh_token":"def456"})"),
         QStringLiteral(R"({"access_token":"***","token_type":"bearer","refresh_token":"***"})")},
        {QStringLiteral(R"({"password": "correct horse battery", "user":"ada"})"),
         QStringLiteral(R"({"password": "***", "user":"ada"})")},
        {QStringLiteral(R"(body "{\"access_token\":\"abc 123\",\"expires_in\":60}")"),
         QStringLiteral(R"(body "{\"access_token\":\"***\",\"expires_in\":60}")")},
        {QStringLiteral(R"({"token":"t1","id_token":"t2","idToken":"t3"})"),
         QStringLiteral(R"({"token":"***","id_token":"***","idToken":"***"})")},
        {QStringLiteral("grant_type=password&username=ada&password=hunter2&x=1"),
         QStringLiteral("grant_type=password&username=ada&password=***&x=1")},
        {QStringLiteral("Token{accessToken: tok-1, refreshToken: tok-2}"),
         QStringLiteral("Token{accessToken: ***, refreshToken: ***}")},
        {QStringLiteral("Token{accessToken=tok-1, tokenType=bearer}"),
         QStringLiteral("Token{accessToken=***, tokenType=bearer}")},
        {QStringLiteral("Set-Cookie: session=abc123; Path=/; HttpOnly"),
         QStringLiteral("Set-Cookie: ***; Path=/; HttpOnly")},
        {QStringLiteral("client_secret=s3cr3t"), QStringLiteral("client_secret=***")},
        {QStringLiteral("GET https://ada:hunter2@example.com/graphql"),
         QStringLiteral("GET https://***@example.com/graphql")},
        {QStringLiteral(R"({"params":{"auth":{"key":"k-1","expires":"2026/12/17 10:00:00+00:00"},"steps":{}},)"
                        R"("signature":"sha384:abcdef"})"),
         QStringLiteral(R"({"params":{"auth":"***","steps":{}},"signature":"***"})")},
        {QStringLiteral(R"(params: {\"auth\":{\"key\":\"k-1\"},\"template_id\":\"x\"})"),
         QStringLiteral(R"(params: {\"auth\":"***",\"template_id\":\"x\"})")},
        {QStringLiteral("already masked: password=*** and Bearer ***"),
         QStringLiteral("already masked: password=*** and Bearer ***")},
        {QStringLiteral("Upload of Lobby screen finished, token_type bearer"),
         QStringLiteral("Upload of Lobby screen finished, token_type bearer")},
        // Names after a hyphen: a presigned address's query and an API key header.
        {QStringLiteral("PUT https://s3.example.com/b/k?X-Amz-Date=20261217&X-Amz-Signature=0a1b2c3d&"
                        "X-Amz-Security-Token=FwoGZXIvYXdz%2Fq"),
         QStringLiteral("PUT https://s3.example.com/b/k?X-Amz-Date=20261217&X-Amz-Signature=***&"
                        "X-Amz-Security-Token=***")},
        {QStringLiteral("headers: {x-api-key: k-9f8e7d, Accept: */*}"),
         QStringLiteral("headers: {x-api-key: ***, Accept: */*}")},
        {QStringLiteral(R"({"X-Api-Key":"k-1","Proxy-Authorization":"Basic YTpi"})"),
         QStringLiteral(R"({"X-Api-Key":"***","Proxy-Authorization":"Basic ***"})")},
        // A bare JSON Web Token, whatever stands before it.
        {QStringLiteral("the link sent eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjMifQ.c2lnbmF0dXJl in its payload"),
         QStringLiteral("the link sent *** in its payload")},
        // Cut short by the end of the line: the rest of it is the secret's.
        {QStringLiteral(R"(dropped: {"type":"start","payload":{"token":"abcdef0123456789)"),
         QStringLiteral(R"(dropped: {"type":"start","payload":{"token":"***")")},
        {QStringLiteral(R"(dropped: "{\"refresh_token\":\"abcdef0123)"),
         QStringLiteral(R"(dropped: "{\"refresh_token\":\"***\")")},
    };
    for (const auto& [line, expected] : cases) {
        EXPECT_EQ(maskSecrets(line), expected) << line.toStdString();
        EXPECT_EQ(maskSecrets(expected), expected) << "masking is stable: " << expected.toStdString();
    }
    // Half a character (a line cut in the middle of a surrogate pair) made the whole line go out unmasked.
    const QString cut = QString(QChar(0xD83D)) + QStringLiteral(" Authorization: Basic c2VjcmV0 ") + QChar(0xDE00);
    EXPECT_EQ(maskSecrets(cut), QString(QChar::ReplacementCharacter) + QStringLiteral(" Authorization: Basic *** ") +
                                    QChar::ReplacementCharacter);
}

// The property the fuzzer checks, on a fixed sample here: a random secret placed in any of the forms a line
// can carry never survives masking.
TEST(SecretMaskerTest, ARandomSecretInAnyFormNeverSurvives)
{
    const QStringList forms{
        QStringLiteral("Authorization: Bearer %1"),
        QStringLiteral("Authorization: %1"),
        QStringLiteral("authorization:bearer %1"),
        QStringLiteral(R"({"access_token":"%1"})"),
        QStringLiteral(R"({\"refresh_token\":\"%1\"})"),
        QStringLiteral("password=%1&x=1"),
        QStringLiteral("Token{refreshToken: %1}"),
        QStringLiteral("https://user:%1@host/"),
        QStringLiteral("Cookie: s=%1"),
        QStringLiteral(R"("signature": "%1")"),
        QStringLiteral(R"("auth":{"key":"%1"})"),
        QStringLiteral("client_secret = %1"),
    };
    QRandomGenerator random(17);
    // What tokens are made of (a "/" cannot stand unencoded in an address's user-info).
    const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.~+=");
    for (int round = 0; round < 200; ++round) {
        QString secret;
        for (int i = 0; i < 24; ++i)
            secret += alphabet.at(random.bounded(alphabet.size()));
        for (const QString& form : forms) {
            const QString line = QStringLiteral("prefix ") + form.arg(secret) + QStringLiteral(" suffix");
            EXPECT_FALSE(maskSecrets(line).contains(secret)) << line.toStdString();
        }
    }
}

} // namespace
} // namespace brevalo
