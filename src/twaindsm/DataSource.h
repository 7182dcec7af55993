// A data source the manager knows: one device of a *.ds file, its identity
// with the Id the manager gave it, and its library while it is loaded.
#pragma once

#include <acqmgr.h>

#include <cstdint>
#include <string>

namespace acq {

class CDataSrc {
public:
    // Kind 1 is a source reached through the bridge to 16-bit sources (there
    // are none on Linux); kind 2 is loaded into the process.
    static constexpr int kKindBridge = 1;
    static constexpr int kKindInProcess = 2;

    CDataSrc(std::string path, const TW_IDENTITY& identity);
    ~CDataSrc();
    CDataSrc(const CDataSrc&) = delete;
    CDataSrc& operator=(const CDataSrc&) = delete;

    const TW_IDENTITY& Identity() const { return m_identity; }
    TW_IDENTITY& Identity() { return m_identity; }
    const std::string& Path() const { return m_path; }
    std::string Folder() const;
    int Kind() const { return m_kind; }
    std::uint16_t OpenCount() const { return m_openCount; }
    void RaiseOpenCount() { ++m_openCount; }
    void LowerOpenCount() { if (m_openCount > 0) --m_openCount; }
    bool Loaded() const { return m_library != nullptr; }

    // Loads the library and finds DS_Entry; false (with a log line) when the
    // file is missing, does not load or lacks DS_Entry. A loaded source is
    // handed the manager's entry.
    bool Load(DSMENTRYPROC manager);
    // Unloads the library when no application has the source open.
    void UnloadIfUnused();
    // Sends a triplet to the source (loading it for the call when needed);
    // TWRC_FAILURE when it cannot be loaded. origin is the calling application.
    TW_UINT16 Send(DSMENTRYPROC manager, TW_IDENTITY* origin, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg,
                   TW_MEMREF data);

private:
    std::string m_path;
    TW_IDENTITY m_identity{};
    void* m_library = nullptr;
    DSENTRYPROC m_entry = nullptr;
    std::uint16_t m_openCount = 0;
    int m_kind = kKindInProcess;
};

// Loads a *.ds file on its own (for discovery): its library and DS_Entry, or
// nulls with a log line. Close with CloseSourceLibrary.
struct TSourceLibrary {
    void* library = nullptr;
    DSENTRYPROC entry = nullptr;
};
TSourceLibrary OpenSourceLibrary(const std::string& path, DSMENTRYPROC manager);
void CloseSourceLibrary(TSourceLibrary& library);

} // namespace acq
