#pragma once

#include <QFile>
#include <QMutex>
#include <QString>

#include <memory>

// The program's diagnostics, also written to a file that a user can attach to a bug report: every line
// that passes the logging rules (warnings always, debug when turned on), rotated at a size limit with a
// few older files kept, readable by its owner only. Once installed, every message is masked before it goes
// anywhere: to the file and to the handler installed before (standard error).
class LogFile {
public:
    static constexpr qint64 kMaxBytes = 1024 * 1024;
    static constexpr int kKeptFiles = 3;

    explicit LogFile(QString path, qint64 maxBytes = kMaxBytes);
    ~LogFile();

    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // The file in the per-user application-data folder.
    static QString defaultPath();

    const QString& path() const { return path_; }
    // Masks the line and appends it.
    void write(const QString& line);
    // Appends a line that is masked already, rotating first when it would pass the size limit.
    void writeMasked(const QString& maskedLine);

    // Sends Qt's messages to this file as well as to the handler installed before; undone by the destructor.
    void install();
    // For lines that are written to standard output rather than through Qt's logging (the HTTP exchanges):
    // also to the installed log file, if there is one. The line comes masked already (the HTTP logger
    // masks every line it writes).
    static void mirror(const char* category, const QString& maskedMessage);

private:
    bool openForAppend();
    void rotate();

    QString path_;
    qint64 maxBytes_;
    QMutex mutex_;
    QFile file_;
    bool installed_ = false;
};
