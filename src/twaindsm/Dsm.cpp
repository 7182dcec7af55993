#include "twaindsm/Dsm.h"

#include "twaindsm/FileLock.h"
#include "twaindsm/IdentityCounter.h"
#include "twaindsm/Log.h"
#include "twaindsm/Places.h"
#include "twaindsm/Profile.h"
#include "twaindsm/Trace.h"

#include <atomic>
#include <cstdio>
#include <thread>
#include <cstdlib>
#include <unistd.h>

namespace acq {

namespace {

std::unique_ptr<CDsm>& TheManager()
{
    static std::unique_ptr<CDsm> manager;
    return manager;
}

// The thread inside DSM_Entry while a call runs, taken with the manager's
// lock. (No thread-local variable: a library that is unloaded again would
// leave its block behind in every thread.)
class TCallDepth {
public:
    TCallDepth(std::atomic<std::thread::id>& caller, int& depth) : m_caller(caller), m_depth(depth)
    {
        if (m_depth++ == 0) m_caller.store(std::this_thread::get_id());
    }
    ~TCallDepth()
    {
        if (--m_depth == 0) m_caller.store(std::thread::id());
    }
    TCallDepth(const TCallDepth&) = delete;
    TCallDepth& operator=(const TCallDepth&) = delete;

private:
    std::atomic<std::thread::id>& m_caller;
    int& m_depth;
};

// The temporary folder must allow the locked files the manager's users
// share: a file there is created, locked and removed again.
bool SharedLockingWorks(const std::string& folder)
{
    const std::string path = folder + "/FILELOCK.TMP";
    TFileLock probe;
    if (!probe.Open(path)) return false;
    const bool locked = probe.Lock(300);
    probe.Close();
    ::unlink(path.c_str());
    return locked;
}

} // namespace

CDsm* CDsm::Instance()
{
    auto& manager = TheManager();
    if (!manager) {
        std::unique_ptr<CDsm> made(new CDsm);
        if (made->Initialise()) manager = std::move(made);
    }
    return manager.get();
}

void CDsm::Release()
{
    TheManager().reset();
}

bool CDsm::Initialise()
{
    m_temp = TempFolder();
    if (!SharedLockingWorks(m_temp)) return false;
    if (!Log().IsOpen()) Log().Open(m_temp, ModuleFileName());
    m_debug = ReadDebugMode();
    m_root = SourceRoot();
    return true;
}

CDsm::~CDsm()
{
    for (const auto& [block, owner] : m_blocks) std::free(block);
    m_blocks.clear();
    if (m_debug & kDebugTrace) LogMessage("DSM     --DSM_Entry - exit");
}

std::optional<TW_UINT32> CDsm::NewIdentity()
{
    return NextIdentity(m_temp);
}

CApplication* CDsm::FindApplication(TW_UINT32 id) const
{
    if (id == 0) return nullptr;
    for (const auto& app : m_applications)
        if (app->identity.Id == id) return app.get();
    return nullptr;
}

TW_UINT16 CDsm::Entry(TW_IDENTITY* origin, TW_IDENTITY* dest, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg,
                      TW_MEMREF data)
{
    // A call while this thread is already inside the manager comes from a
    // callback of that call. A source calling back its application goes
    // through; an application's nested event is not a source's; anything
    // else would have to wait for the running call, which cannot end while
    // this thread waits, and is refused.
    if (m_caller.load() == std::this_thread::get_id() && !(m_debug & kDebugNoNestingRule)) {
        const bool toApplication = dest && FindApplication(dest->Id) != nullptr;
        if (toApplication) {
            LogMessage("DSM     --DSM_Entry - Nested Call From Source Allowed");
        } else if (dg == DG_CONTROL && dat == DAT_EVENT && msg == MSG_PROCESSEVENT) {
            if (m_debug & kDebugNestedEvents) LogMessage("DSM     --DSM_Entry - Nested Process Event Ignored");
            return TWRC_NOTDSEVENT;
        } else {
            LogError("DSM     --DSM_Entry - Nested Call Blocked");
            if (origin)
                if (CApplication* app = FindApplication(origin->Id)) app->pendingCondition = TWCC_SEQERROR;
            return TWRC_FAILURE;
        }
    }
    // Calls from other threads wait here until the running call has ended.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    TCallDepth depth(m_caller, m_depth);
    if (m_debug & kDebugTrace) Trace(origin, dest, dg, dat, msg, data);
    const TW_UINT16 result = Dispatch(origin, dest, dg, dat, msg, data);
    if (m_debug & kDebugTrace) {
        char line[64];
        std::snprintf(line, sizeof line, "DSM     --DsmEntryDiagExit (RC = %X, CC = %X)", unsigned(result),
                      unsigned(m_current ? m_current->pendingCondition : 0));
        LogMessage(line);
    }
    return result;
}

void CDsm::Trace(TW_IDENTITY* origin, TW_IDENTITY* dest, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg,
                 TW_MEMREF data)
{
    const bool processEvent = dg == DG_CONTROL && dat == DAT_EVENT && msg == MSG_PROCESSEVENT;
    if (processEvent && m_tracedProcessEvent) return;
    m_tracedProcessEvent = processEvent;
    LogMessage(TraceHeadLine(origin, dest));
    LogMessage(TraceCallLine(dg, dat, msg, data));
}

TW_UINT16 CDsm::Dispatch(TW_IDENTITY* origin, TW_IDENTITY* dest, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg,
                         TW_MEMREF data)
{
    if (!origin) {
        LogError("DSM     --DSM_Entry - Invalid lpSrc");
        return TWRC_FAILURE;
    }
    CApplication* app = FindApplication(origin->Id);
    CDataSrc* fromSource = app ? nullptr : FindSource(origin->Id);
    if (!app && !fromSource) {
        if (dg == DG_CONTROL && dat == DAT_PARENT && msg == MSG_OPENDSM && !dest) return OpenManager(origin, data);
        LogError("DSM     --DSM_Entry - Invalid lpSrc");
        return TWRC_FAILURE;
    }
    if (app) m_current = app;
    if (!dest) {
        if (app) return ManagerCall(*app, origin, dg, dat, msg, data);
        LogError("DSM     --DSM_Entry - Invalid lpDest");
        return TWRC_FAILURE;
    }
    if (app) {
        if (CDataSrc* source = FindSource(dest->Id)) return SourceCall(*app, *source, dg, dat, msg, data);
    } else if (CApplication* target = FindApplication(dest->Id)) {
        return PostToApplication(*fromSource, *target, dg, msg);
    }
    if (m_current) m_current->pendingCondition = TWCC_BADDEST;
    return TWRC_FAILURE;
}

} // namespace acq
