#include "utils/log_file.h"

#include "utils/private_files.h"
#include "utils/secret_masker.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

LogFile* current = nullptr;
QtMessageHandler previous = nullptr;

const char* levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "?";
}

QString formatted(QtMsgType type, const char* category, const QString& message)
{
    return QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + u' ' + QLatin1String(levelName(type)) + u' ' +
           QLatin1String(category ? category : "default") + QStringLiteral(": ") + message;
}

// The timestamp, level and category that formatted() adds hold no secret: the line stays masked.
void writeMaskedToCurrent(QtMsgType type, const char* category, const QString& masked)
{
    if (current)
        current->writeMasked(formatted(type, category, masked));
}

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Masked once, before it goes anywhere: the default handler writes to standard error.
    const QString masked = brevalo::maskSecrets(message);
    writeMaskedToCurrent(type, context.category, masked);
    if (previous)
        previous(type, context, masked);
}

} // namespace

LogFile::LogFile(QString path, qint64 maxBytes) : path_(std::move(path)), maxBytes_(maxBytes) {}

LogFile::~LogFile()
{
    if (installed_) {
        qInstallMessageHandler(previous);
        current = nullptr;
        previous = nullptr;
    }
}

QString LogFile::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/logs/brevalo-screen-capture.log");
}

void LogFile::install()
{
    if (installed_ || current)
        return;
    current = this;
    installed_ = true;
    previous = qInstallMessageHandler(handle);
}

void LogFile::mirror(const char* category, const QString& maskedMessage)
{
    writeMaskedToCurrent(QtInfoMsg, category, maskedMessage);
}

void LogFile::write(const QString& line)
{
    writeMasked(brevalo::maskSecrets(line));
}

void LogFile::writeMasked(const QString& maskedLine)
{
    const QByteArray bytes = maskedLine.toUtf8() + '\n';
    QMutexLocker lock(&mutex_);
    if (!file_.isOpen() && !openForAppend())
        return;
    if (file_.size() + bytes.size() > maxBytes_ && file_.size() > 0) {
        rotate();
        if (!openForAppend())
            return;
    }
    file_.write(bytes);
    file_.flush();
}

bool LogFile::openForAppend()
{
    const QFileInfo info(path_);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    brevalo::makePrivate(info.absolutePath());
    // Made private while nothing holds it open: Windows may keep an open file's access list as it was.
    if (!info.exists()) {
        QFile created(path_);
        if (!created.open(QIODevice::WriteOnly))
            return false;
    }
    brevalo::makePrivate(path_);
    file_.setFileName(path_);
    return file_.open(QIODevice::WriteOnly | QIODevice::Append);
}

void LogFile::rotate()
{
    file_.close();
    // brevalo-screen-capture.log, .log.1, .log.2: the oldest goes.
    QFile::remove(path_ + u'.' + QString::number(kKeptFiles - 1));
    for (int i = kKeptFiles - 2; i >= 1; --i)
        QFile::rename(path_ + u'.' + QString::number(i), path_ + u'.' + QString::number(i + 1));
    QFile::rename(path_, path_ + QStringLiteral(".1"));
}
