#include "utils/log_file.h"

#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;
using testing::Not;

TEST(LogFileTest, SecretsAreMaskedInWhateverFormTheyArrive)
{
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("headers: {Authorization: Bearer eyJhbGciOi.x-y_z}"),
         QStringLiteral("headers: {Authorization: Bearer ***}")},
        {QStringLiteral("Authorization: Basic ZGVtbzpzZWNyZXQ="), QStringLiteral("Authorization: Basic ***")},
        {QStringLiteral(R"({"access_token":"abc123","token_type":"bearer","refresh_token":"def456"})"),
         QStringLiteral(R"({"access_token":"***","token_type":"bearer","refresh_token":"***"})")},
        {QStringLiteral("grant_type=password&username=ada&password=hunter2&x=1"),
         QStringLiteral("grant_type=password&username=ada&password=***&x=1")},
        {QStringLiteral("Token{accessToken: tok-1, refreshToken: tok-2}"),
         QStringLiteral("Token{accessToken: ***, refreshToken: ***}")},
        {QStringLiteral("client_secret=s3cr3t"), QStringLiteral("client_secret=***")},
        {QStringLiteral("already masked: password=***"), QStringLiteral("already masked: password=***")},
        {QStringLiteral("Upload of Lobby screen finished"), QStringLiteral("Upload of Lobby screen finished")},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(LogFile::masked(line), expected) << line.toStdString();
}

TEST(LogFileTest, ItRotatesAtItsLimitKeepingThreeFilesReadableByTheOwnerOnly)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("logs/brevalo.log"));
    LogFile log(path, 1000);
    for (int i = 0; i < 100; ++i)
        log.write(QStringLiteral("line %1 ").arg(i, 3, 10, QLatin1Char('0')) + QString(40, u'x'));

    const QStringList files = QDir(folder.filePath(QStringLiteral("logs"))).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files, (QStringList{QStringLiteral("brevalo.log"), QStringLiteral("brevalo.log.1"),
                                  QStringLiteral("brevalo.log.2")}));
    for (const QString& name : files) {
        QFile file(folder.filePath(QStringLiteral("logs/") + name));
        EXPECT_LE(file.size(), 1000);
        EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
                  QFileDevice::Permissions());
    }
    QFile newest(path);
    ASSERT_TRUE(newest.open(QIODevice::ReadOnly));
    EXPECT_THAT(newest.readAll().toStdString(), HasSubstr("line 099"));
}

TEST(LogFileTest, InstalledItTakesWarningsAlwaysAndDebugLinesOnlyWhenTheirCategoryIsOn)
{
    QTemporaryDir folder;
    LogFile log(folder.filePath(QStringLiteral("brevalo.log")));
    log.install();
    // Debug off unless a rule turns it on, as the program's categories are.
    static const QLoggingCategory category("brevalo.logtest", QtInfoMsg);
    qCWarning(category) << "a warning with password=hunter2";
    qCDebug(category) << "a silent debug line";
    QLoggingCategory::setFilterRules(QStringLiteral("brevalo.logtest.debug=true"));
    qCDebug(category) << "a debug line asked for";
    QLoggingCategory::setFilterRules(QString());

    QFile file(log.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string text = file.readAll().toStdString();
    EXPECT_THAT(text, HasSubstr("warning brevalo.logtest: a warning with password=***"));
    EXPECT_THAT(text, Not(HasSubstr("silent")));
    EXPECT_THAT(text, HasSubstr("debug brevalo.logtest: a debug line asked for"));
    EXPECT_THAT(text, Not(HasSubstr("hunter2")));
}

} // namespace
