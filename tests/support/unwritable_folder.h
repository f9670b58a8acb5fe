#pragma once

#include <QDir>
#include <QFile>
#include <QString>

namespace brevalo::test {

// Makes a folder unwritable for as long as it lives, also for root, whom permission bits do not stop:
// the folder is moved aside and an empty file takes its name, so nothing can be created in it. restore()
// (or the end of the scope) puts it back as it was.
class UnwritableFolder {
public:
    explicit UnwritableFolder(QString path) : path_(std::move(path)), aside_(path_ + QStringLiteral(".aside"))
    {
        QDir().rename(path_, aside_);
        QFile blocker(path_);
        blocker.open(QIODevice::WriteOnly);
    }
    ~UnwritableFolder() { restore(); }

    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    void restore()
    {
        if (restored_)
            return;
        restored_ = true;
        QFile::remove(path_);
        QDir().rename(aside_, path_);
    }

private:
    QString path_;
    QString aside_;
    bool restored_ = false;
};

} // namespace brevalo::test
