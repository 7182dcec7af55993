// The source manager: the applications connected to it, the sources it has
// found, and the dispatch of every triplet that reaches DSM_Entry.
#pragma once

#include "twaindsm/Application.h"
#include "twaindsm/DataSource.h"

#include <acqmgr.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace acq {

// The message number the manager posts a source's events with.
inline constexpr std::uint32_t kDsmAppMessage = 0xC0A5;

// Debug flags of the profile's "Debug Mode".
inline constexpr int kDebugTrace = 1;
inline constexpr int kDebugNestedEvents = 2;
inline constexpr int kDebugKeepLog = 4;
inline constexpr int kDebugNoNestingRule = 8;

// One entry of the select dialog's list.
struct TSourceEntry {
    std::string name;
    TW_IDENTITY identity{};
    int kind = CDataSrc::kKindInProcess;
};

class CDsm {
public:
    // The manager of the process, set up on first use; null (with a log
    // line) when the temporary folder does not allow locked files.
    static CDsm* Instance();
    // Forgets the manager of the process (tests and the library's unload).
    static void Release();

    ~CDsm();

    TW_UINT16 Entry(TW_IDENTITY* origin, TW_IDENTITY* dest, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg,
                    TW_MEMREF data);

    int DebugMode() const { return m_debug; }

private:
    CDsm() = default;
    bool Initialise();

    TW_UINT16 Dispatch(TW_IDENTITY* origin, TW_IDENTITY* dest, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg,
                       TW_MEMREF data);
    void Trace(TW_IDENTITY* origin, TW_IDENTITY* dest, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg,
               TW_MEMREF data);

    // Manager triplets (DsmManager.cpp).
    TW_UINT16 ManagerCall(CApplication& app, TW_IDENTITY* origin, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg,
                          TW_MEMREF data);
    TW_UINT16 OpenManager(TW_IDENTITY* origin, TW_MEMREF data);
    TW_UINT16 CloseManager(CApplication& app, TW_IDENTITY* origin);
    TW_UINT16 BridgeIdentity(CApplication& app, TW_MEMREF data);

    // Identity triplets (DsmIdentity.cpp).
    TW_UINT16 GetDefault(CApplication& app, TW_MEMREF data);
    TW_UINT16 GetFirst(CApplication& app, TW_MEMREF data);
    TW_UINT16 GetNext(CApplication& app, TW_MEMREF data);
    TW_UINT16 OpenSource(CApplication& app, TW_MEMREF data);
    TW_UINT16 CloseSource(CApplication& app, TW_MEMREF data);
    TW_UINT16 UserSelect(CApplication& app, TW_MEMREF data);
    CDataSrc* DefaultSource(CApplication& app);
    // Closes a source for app: sends MSG_CLOSEDS, and on success forgets it
    // in app's list; the source's own condition becomes app's pending one
    // when it refuses.
    TW_UINT16 CloseFor(CApplication& app, CDataSrc& source);

    // Sources (DsmSources.cpp).
    void Discover();
    // Registers the sources of one .ds file; the first of them, or null.
    CDataSrc* RegisterFile(const std::string& path);
    bool Suits(const CDataSrc& source, const CApplication& app) const;
    CDataSrc* FindSource(TW_UINT32 id) const;
    CDataSrc* FindSourceByName(const std::string& name) const;
    std::vector<TSourceEntry> DialogEntries(const CApplication& app);

    // Calls to a source and the events between sources and applications (DsmForward.cpp).
    TW_UINT16 SourceCall(CApplication& app, CDataSrc& source, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg,
                         TW_MEMREF data);
    TW_UINT16 ProcessEvent(CApplication& app, CDataSrc& source, TW_MEMREF data);
    TW_UINT16 PostToApplication(CDataSrc& source, CApplication& app, TW_UINT32 dg, TW_UINT16 msg);
    void ForgetBlocksOf(TW_UINT32 applicationId);

    CApplication* FindApplication(TW_UINT32 id) const;
    std::optional<TW_UINT32> NewIdentity();

    std::vector<std::unique_ptr<CApplication>> m_applications;
    std::vector<std::unique_ptr<CDataSrc>> m_sources;
    // The blocks handed to applications' post targets, with the application's Id.
    std::map<void*, TW_UINT32> m_blocks;
    CApplication* m_current = nullptr;
    std::recursive_mutex m_mutex;
    // The thread inside a call and how deep (guarded by m_mutex).
    std::atomic<std::thread::id> m_caller{};
    int m_depth = 0;
    std::string m_temp;
    std::string m_root;
    int m_debug = 0;
    bool m_tracedProcessEvent = false;
};

} // namespace acq
