#include "platform/linux/xdg_autostart_service.h"

#include "utils/log_categories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <stdexcept>

namespace brevalo {
namespace {

const QString execKey = QStringLiteral("Exec=");

QString fallbackEntry()
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Brevalo Screen Capture\n"
                          "Exec=brevalo-screen-capture\n"
                          "Icon=brevalo-screen-capture\n"
                          "Terminal=false\n");
}

// The [Desktop Entry] group's Exec line, or an empty text.
QString execLine(const QString& text)
{
    bool inMainGroup = false;
    for (const QString& line : text.split(u'\n')) {
        if (line.startsWith(u'['))
            inMainGroup = line.trimmed() == QLatin1String("[Desktop Entry]");
        else if (inMainGroup && line.startsWith(execKey))
            return line.mid(execKey.size());
    }
    return {};
}

} // namespace

void XdgAutostartService::setup(const QString&, const QString& executablePath)
{
    exec_ = execValue(executablePath) + u' ' + QLatin1String(backgroundArgument);
}

QString XdgAutostartService::entryPath() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/") +
           QLatin1String(entryName);
}

QString XdgAutostartService::execValue(const QString& executablePath)
{
    // Inside double quotes a backslash escapes '"', '`', '$' and '\'; the value as a whole is also a
    // string, whose own escaping doubles each of those backslashes: "\\$" stands for '$' and four
    // backslashes for one. '%' starts a field code: doubled.
    QString quoted;
    for (const QChar c : executablePath) {
        // The string's own escapes for the characters a line cannot hold as they are.
        if (c == u'\n' || c == u'\t' || c == u'\r') {
            quoted += u'\\';
            quoted += c == u'\n' ? u'n' : c == u'\t' ? u't' : u'r';
            continue;
        }
        if (c == u'"' || c == u'`' || c == u'$')
            quoted += QStringLiteral("\\\\");
        else if (c == u'\\')
            quoted += QStringLiteral("\\\\\\");
        else if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    return u'"' + quoted + u'"';
}

QString XdgAutostartService::templateText()
{
    const QString installed = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, QLatin1String(entryName));
    QFile file(installed);
    // Far more than a desktop file holds; a larger one is not ours to copy.
    if (installed.isEmpty() || file.size() > 256 * 1024 || !file.open(QIODevice::ReadOnly))
        return fallbackEntry();
    return QString::fromUtf8(file.readAll());
}

QCoro::Task<> XdgAutostartService::enable()
{
    QStringList lines;
    bool inMainGroup = false;
    bool execWritten = false;
    // The main group's own lines end before the blank lines that separate it from the next group.
    const auto closeMainGroup = [&lines, &execWritten, this] {
        qsizetype end = lines.size();
        while (end > 0 && lines.at(end - 1).trimmed().isEmpty())
            --end;
        QStringList added;
        if (!execWritten)
            added << execKey + exec_;
        added << QStringLiteral("X-GNOME-Autostart-enabled=true");
        for (qsizetype i = 0; i < added.size(); ++i)
            lines.insert(end + i, added.at(i));
        execWritten = true;
    };
    bool mainGroupClosed = false;
    for (const QString& line : templateText().split(u'\n')) {
        if (line.startsWith(u'[')) {
            if (inMainGroup && !mainGroupClosed) {
                closeMainGroup();
                mainGroupClosed = true;
            }
            inMainGroup = line.trimmed() == QLatin1String("[Desktop Entry]");
        }
        // The installed entry's own launch line, a try-exec test and any hiding are not for this entry.
        if (inMainGroup && (line.startsWith(execKey) || line.startsWith(QLatin1String("TryExec=")) ||
                            line.startsWith(QLatin1String("Hidden=")) ||
                            line.startsWith(QLatin1String("X-GNOME-Autostart-enabled=")))) {
            if (line.startsWith(execKey) && !execWritten) {
                lines << execKey + exec_;
                execWritten = true;
            }
            continue;
        }
        lines << line;
    }
    if (!mainGroupClosed)
        closeMainGroup();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    lines << QString();

    const QString path = entryPath();
    if (!QDir().mkpath(QFileInfo(path).path()))
        throw std::runtime_error("cannot create the autostart folder");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(lines.join(u'\n').toUtf8()) < 0 || !file.commit())
        throw std::runtime_error("cannot write the autostart entry: " + file.errorString().toStdString());
    qCDebug(lcPlatform) << "autostart entry written:" << path;
    co_return;
}

QCoro::Task<> XdgAutostartService::disable()
{
    QFile file(entryPath());
    if (file.exists() && !file.remove())
        throw std::runtime_error("cannot remove the autostart entry: " + file.errorString().toStdString());
    co_return;
}

QString XdgAutostartService::entryText() const
{
    QFile file(entryPath());
    if (file.size() > 256 * 1024 || !file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QCoro::Task<bool> XdgAutostartService::isEnabled()
{
    const QString text = entryText();
    // An entry the desktop's settings switched off stays in place with Hidden=true or the GNOME key false.
    if (text.contains(QLatin1String("\nHidden=true")) ||
        text.contains(QLatin1String("\nX-GNOME-Autostart-enabled=false")))
        co_return false;
    co_return execLine(text) == exec_;
}

QCoro::Task<bool> XdgAutostartService::isRegistered()
{
    co_return execLine(entryText()) == exec_;
}

} // namespace brevalo
