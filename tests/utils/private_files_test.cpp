#include "support/private_file_check.h"
#include "utils/private_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brevalo {
namespace {

QString touch(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("secret");
    return path;
}

// A file and a folder made private are this user's alone; on Windows what is made in a private folder is too.
TEST(PrivateFilesTest, WhatIsMadePrivateIsTheUsersAlone)
{
    if (test::underWine())
        GTEST_SKIP() << "wine keeps no access list on a file (it shows the file's POSIX modes as one): a real "
                        "Windows shows what this checks";
    QTemporaryDir base;
    const QString folder = base.filePath(QStringLiteral("logs"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString loose = touch(base.filePath(QStringLiteral("loose.txt")));
    QFile::setPermissions(loose, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
#if !defined(Q_OS_WIN)
    EXPECT_FALSE(isPrivate(loose)) << "readable by others as made";
#endif
    EXPECT_TRUE(makePrivate(loose));
    EXPECT_TRUE(isPrivate(loose));
    EXPECT_TRUE(makePrivate(folder));
    EXPECT_TRUE(isPrivate(folder));
#if defined(Q_OS_WIN)
    EXPECT_TRUE(isPrivate(touch(QDir(folder).filePath(QStringLiteral("inside.txt"))))) << "inherited";
#endif
    EXPECT_FALSE(isPrivate(base.filePath(QStringLiteral("missing.txt"))));
}

} // namespace
} // namespace brevalo
