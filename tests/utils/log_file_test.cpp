#include "support/private_file_check.h"
#include "utils/log_file.h"

#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;
using testing::Not;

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
        brevalo::test::expectPrivate(file.fileName());
    }
    QFile newest(path);
    ASSERT_TRUE(newest.open(QIODevice::ReadOnly));
    EXPECT_THAT(newest.readAll().toStdString(), HasSubstr("line 099"));
}

// What the handler before it (standard error, in the program) received.
QStringList forwarded;

TEST(LogFileTest, InstalledItTakesWarningsAlwaysAndDebugLinesOnlyWhenTheirCategoryIsOn)
{
    QTemporaryDir folder;
    forwarded.clear();
    struct RestoreHandler {
        QtMessageHandler before;
        ~RestoreHandler() { qInstallMessageHandler(before); }
    } restore{
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& line) { forwarded << line; })};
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
    // Standard error gets the same masked lines.
    EXPECT_THAT(forwarded.join(u'\n').toStdString(), HasSubstr("a warning with password=***"));
    EXPECT_THAT(forwarded.join(u'\n').toStdString(), Not(HasSubstr("hunter2")));
}

} // namespace
