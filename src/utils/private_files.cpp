#include "utils/private_files.h"

#include <QFileInfo>

#if defined(Q_OS_WIN)
#include "utils/windows_user.h"

#include <aclapi.h>
#else
#include <QFile>
#endif

namespace brevalo {

#if defined(Q_OS_WIN)
namespace {

bool isWellKnown(PSID sid, WELL_KNOWN_SID_TYPE type)
{
    BYTE known[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof(known);
    return CreateWellKnownSid(type, nullptr, known, &size) && EqualSid(sid, known);
}

} // namespace

bool makePrivate(const QString& path)
{
    std::vector<BYTE> buffer;
    PSID user = processUser(GetCurrentProcess(), buffer);
    if (!user)
        return false;
    EXPLICIT_ACCESSW access{};
    access.grfAccessPermissions = GENERIC_ALL;
    access.grfAccessMode = SET_ACCESS;
    // A folder's entry is handed down to the files and folders made in it.
    access.grfInheritance = QFileInfo(path).isDir() ? SUB_CONTAINERS_AND_OBJECTS_INHERIT : NO_INHERITANCE;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.TrusteeType = TRUSTEE_IS_USER;
    access.Trustee.ptstrName = reinterpret_cast<LPWSTR>(user);
    PACL list = nullptr;
    if (SetEntriesInAclW(1, &access, nullptr, &list) != ERROR_SUCCESS)
        return false;
    std::wstring name = path.toStdWString();
    // Protected: nothing of the parent folder's list (the users' group, everyone) is inherited.
    const DWORD result = SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                                               DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                                               nullptr, list, nullptr);
    LocalFree(list);
    return result == ERROR_SUCCESS;
}

bool isPrivate(const QString& path)
{
    std::vector<BYTE> buffer;
    PSID user = processUser(GetCurrentProcess(), buffer);
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const std::wstring name = path.toStdWString();
    if (!user || GetNamedSecurityInfoW(name.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &list,
                                       nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    // No list at all lets everyone in.
    bool onlyUs = list != nullptr;
    for (DWORD i = 0; onlyUs && i < list->AceCount; ++i) {
        void* entry = nullptr;
        if (!GetAce(list, i, &entry)) {
            onlyUs = false;
            break;
        }
        const auto* header = static_cast<ACE_HEADER*>(entry);
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE)
            continue;
        PSID sid = &static_cast<ACCESS_ALLOWED_ACE*>(entry)->SidStart;
        onlyUs =
            EqualSid(sid, user) || isWellKnown(sid, WinLocalSystemSid) || isWellKnown(sid, WinBuiltinAdministratorsSid);
    }
    LocalFree(descriptor);
    return onlyUs;
}

#else

bool makePrivate(const QString& path)
{
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    return QFile::setPermissions(path, QFileInfo(path).isDir() ? owner | QFileDevice::ExeOwner : owner);
}

bool isPrivate(const QString& path)
{
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileInfo info(path);
    return info.exists() && (info.permissions() & others) == QFileDevice::Permissions();
}

#endif

} // namespace brevalo
