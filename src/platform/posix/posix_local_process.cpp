#include "platform/local_process.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace brevalo {

bool peerIsThisUser(qintptr socketDescriptor)
{
#if defined(SO_PEERCRED)
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == geteuid();
#else
    uid_t user = 0;
    gid_t group = 0;
    if (getpeereid(int(socketDescriptor), &user, &group) != 0)
        return false;
    return user == geteuid();
#endif
}

std::optional<QString> privateFolderProblem(const QString& folder)
{
    struct stat status {};
    if (folder.isEmpty() || lstat(QFile::encodeName(folder).constData(), &status) != 0)
        return QStringLiteral("does not exist");
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("is a symbolic link");
    if (!S_ISDIR(status.st_mode))
        return QStringLiteral("is not a folder");
    if (status.st_uid != geteuid())
        return QStringLiteral("belongs to user %1, not to this user (%2)").arg(status.st_uid).arg(geteuid());
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return QStringLiteral("can be used by other users (mode %1)")
            .arg(status.st_mode & 07777, 4, 8, QLatin1Char('0'));
    return std::nullopt;
}

int descriptorLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 1024;
    return int(std::min<rlim_t>(limit.rlim_cur, 1 << 20));
}

bool processIsRunning(qint64 processId)
{
    // Signal 0 only asks; a process of another user would answer EPERM, and still runs.
    return processId > 0 && (kill(pid_t(processId), 0) == 0 || errno == EPERM);
}

int endOfProcess(int exitCode)
{
    return exitCode;
}

} // namespace brevalo
