/*
 * Loads *.ds shared libraries with dlopen, finds their DS_Entry, and hands each loaded library the
 * manager's entry through a DAT_ENTRYPOINT triplet. OpenSourceLibrary and CloseSourceLibrary do
 * this for a file on its own and return a pair of nulls on failure. CDataSrc keeps one source's
 * library: Load opens it once, Send loads it for a call if needed, and UnloadIfUnused closes it
 * again while the open count is zero.
 */
#include "twaindsm/DataSource.h"

#include "twaindsm/Log.h"

#include <dlfcn.h>
#include <filesystem>
#include <sys/stat.h>

namespace acq {

TSourceLibrary OpenSourceLibrary(const std::string& path, DSMENTRYPROC manager)
{
    TSourceLibrary source;
    struct stat info {};
    // Checked before dlopen so that a missing file or a directory gets its own log line.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        LogError("CDataSrc::Load - file not found: " + path);
        return source;
    }
    // RTLD_NOW resolves every symbol at load time, so missing ones fail here. RTLD_LOCAL keeps
    // each source's DS_Entry out of the global symbol scope.
    source.library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!source.library) {
        const char* why = ::dlerror();
        LogError("CDataSrc::Load - LoadLibrary Failed: " + path + (why ? std::string(": ") + why : std::string()));
        return source;
    }
    source.entry = reinterpret_cast<DSENTRYPROC>(::dlsym(source.library, "DS_Entry"));
    if (!source.entry) {
        LogError("CDataSrc::Load - GetProcAddress Failed: DS_Entry not in " + path);
        // Closing resets both fields, so the caller gets nulls.
        CloseSourceLibrary(source);
        return source;
    }
    // The source learns where to announce its events; one that does not
    // know the triplet just refuses it.
    TW_ENTRYPOINT entry{};
    entry.Size = sizeof entry;
    entry.DSM_Entry = manager;
    // The return code is ignored.
    source.entry(nullptr, DG_CONTROL, DAT_ENTRYPOINT, MSG_SET, &entry);
    return source;
}

void CloseSourceLibrary(TSourceLibrary& library)
{
    if (library.library) ::dlclose(library.library);
    // Reset to nulls, so a second close does nothing.
    library = TSourceLibrary{};
}

CDataSrc::CDataSrc(std::string path, const TW_IDENTITY& identity)
    : m_path(std::move(path)), m_identity(identity)
{
}

CDataSrc::~CDataSrc()
{
    if (m_library) ::dlclose(m_library);
}

std::string CDataSrc::Folder() const
{
    // For example, "/a/b/x.ds" gives "/a/b".
    return std::filesystem::path(m_path).parent_path().string();
}

bool CDataSrc::Load(DSMENTRYPROC manager)
{
    // A loaded library is kept as is, so DAT_ENTRYPOINT goes out once per load.
    if (m_library) return true;
    TSourceLibrary source = OpenSourceLibrary(m_path, manager);
    m_library = source.library;
    m_entry = source.entry;
    return m_library != nullptr;
}

void CDataSrc::UnloadIfUnused()
{
    if (m_openCount > 0 || !m_library) return;
    ::dlclose(m_library);
    m_library = nullptr;
    m_entry = nullptr;
}

TW_UINT16 CDataSrc::Send(DSMENTRYPROC manager, TW_IDENTITY* origin, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg,
                         TW_MEMREF data)
{
    if (!Load(manager)) return TWRC_FAILURE;
    const TW_UINT16 result = m_entry(origin, dg, dat, msg, data);
    // A source that no application holds open is loaded and unloaded around each call.
    UnloadIfUnused();
    return result;
}

} // namespace acq
