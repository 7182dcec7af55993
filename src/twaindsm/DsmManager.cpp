// The triplets addressed to the manager itself.
#include "twaindsm/Dsm.h"

#include "twaindsm/Log.h"
#include "twaindsm/protocol/Identity.h"

#include <cstring>

namespace acq {

// Handles triplets addressed to the manager, dispatching by DAT to the identity, status and bridge
// handlers. Anything outside DG_CONTROL or the listed messages fails with TWCC_BADPROTOCOL.
TW_UINT16 CDsm::ManagerCall(CApplication& app, TW_IDENTITY* origin, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg,
                            TW_MEMREF data)
{
    // The condition DAT_STATUS reports is the one the previous call left.
    const TW_UINT16 previous = app.pendingCondition;
    // Every call starts clean, so a status query sees only what the call just before it left.
    // After GetDefault fails with TWCC_NODS, the first DAT_STATUS reports TWCC_NODS and a second
    // reports TWCC_SUCCESS.
    app.pendingCondition = TWCC_SUCCESS;
    auto refuse = [&app](TW_UINT16 condition) {
        app.pendingCondition = condition;
        return TW_UINT16(TWRC_FAILURE);
    };
    if (dg != DG_CONTROL) return refuse(TWCC_BADPROTOCOL);
    switch (dat) {
    case DAT_PARENT:
        if (msg == MSG_OPENDSM) return refuse(TWCC_SEQERROR); // already connected
        if (msg == MSG_CLOSEDSM) return CloseManager(app, origin);
        return refuse(TWCC_BADPROTOCOL);
    case DAT_IDENTITY:
        switch (msg) {
        case MSG_GETDEFAULT: return GetDefault(app, data);
        case MSG_GETFIRST: return GetFirst(app, data);
        case MSG_GETNEXT: return GetNext(app, data);
        case MSG_OPENDS: return OpenSource(app, data);
        case MSG_CLOSEDS: return CloseSource(app, data);
        case MSG_USERSELECT: return UserSelect(app, data);
        default: return refuse(TWCC_BADPROTOCOL);
        }
    case DAT_STATUS:
        if (msg != MSG_GET) return refuse(TWCC_BADPROTOCOL);
        if (!data) return refuse(TWCC_BADVALUE);
        {
            TW_STATUS status{};
            status.ConditionCode = previous;
            std::memcpy(data, &status, sizeof status);
        }
        return TWRC_SUCCESS;
    case DAT_BRIDGEIDENTITY:
        if (msg != MSG_GET) return refuse(TWCC_BADPROTOCOL);
        return BridgeIdentity(app, data);
    default: return refuse(TWCC_BADPROTOCOL);
    }
}

// Rejects a missing post target or unterminated identity texts, then stores a copy of the identity
// under a new Id. The Id is written back into the caller's origin, and the application becomes
// m_current.
TW_UINT16 CDsm::OpenManager(TW_IDENTITY* origin, TW_MEMREF data)
{
    // pData points to the variable that holds the application's post target.
    TW_POSTTARGET* window = nullptr;
    if (data) std::memcpy(&window, data, sizeof window);
    if (!window) {
        LogError("DSM     --OpenDSM - no window");
        return TWRC_FAILURE;
    }
    if (!IdentityTerminated(*origin)) {
        LogError("DSM     --OpenDSM - identity texts not terminated");
        return TWRC_FAILURE;
    }
    // The log is emptied at each connection unless kDebugKeepLog is set in m_debug.
    if (!(m_debug & kDebugKeepLog)) Log().Reset();
    const std::optional<TW_UINT32> id = NewIdentity();
    if (!id) {
        LogError("Global  --GetGlobalStatus - New Failed - ClassError");
        return TWRC_FAILURE;
    }
    auto app = std::make_unique<CApplication>();
    app->identity = *origin;
    app->identity.Id = *id;
    app->window = window;
    origin->Id = *id;
    m_current = app.get();
    m_applications.push_back(std::move(app));
    return TWRC_SUCCESS;
}

TW_UINT16 CDsm::CloseManager(CApplication& app, TW_IDENTITY* origin)
{
    // Every source the application left open is closed for it; a source that
    // refuses is let go all the same.
    const std::vector<TW_UINT32> open = app.openSources;
    for (const TW_UINT32 id : open) {
        if (CDataSrc* source = FindSource(id)) {
            TW_IDENTITY identity = source->Identity();
            source->Send(&DSM_Entry, &app.identity, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &identity);
            source->LowerOpenCount();
            source->UnloadIfUnused();
        }
    }
    // Frees posted events the application never passed back.
    ForgetBlocksOf(app.identity.Id);
    // Cleared so Discover does not set a condition on the application about to be destroyed.
    if (m_current == &app) m_current = nullptr;
    for (auto it = m_applications.begin(); it != m_applications.end(); ++it) {
        if (it->get() == &app) {
            // This destroys app, so nothing after the loop may use it; only origin is touched.
            m_applications.erase(it);
            break;
        }
    }
    origin->Id = 0;
    return TWRC_SUCCESS;
}

// Looks the source up by Id, then by a terminated product name, and returns its identity and file
// path. The path must leave room for a terminating zero: a path as long as the Path array is
// refused with TWCC_NODS.
TW_UINT16 CDsm::BridgeIdentity(CApplication& app, TW_MEMREF data)
{
    if (!data) {
        app.pendingCondition = TWCC_BADVALUE;
        return TWRC_FAILURE;
    }
    auto* bridge = static_cast<TW_BRIDGEIDENTITY*>(data);
    CDataSrc* source = FindSource(bridge->Identity.Id);
    if (!source && TextTerminated(bridge->Identity.ProductName))
        source = FindSourceByName(TextOf(bridge->Identity.ProductName));
    if (!source || source->Path().size() >= sizeof bridge->Path) {
        app.pendingCondition = TWCC_NODS;
        return TWRC_FAILURE;
    }
    bridge->Identity = source->Identity();
    // Zeroing first leaves the path terminated, with no earlier bytes behind it.
    std::memset(bridge->Path, 0, sizeof bridge->Path);
    std::memcpy(bridge->Path, source->Path().data(), source->Path().size());
    return TWRC_SUCCESS;
}

} // namespace acq
