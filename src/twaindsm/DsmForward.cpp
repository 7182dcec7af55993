// Triplets an application sends to a source, checked on their way there and
// back, and the events a source announces to its application.
#include "twaindsm/Dsm.h"

#include "twaindsm/Log.h"
#include "twaindsm/protocol/Containers.h"
#include "twaindsm/protocol/Dib.h"

#include <cstdlib>
#include <cstring>

namespace acq {

namespace {

// The 20 bytes posted for a source's event: who announced what to whom.
struct TPostedCall {
    // Identity Id of the source that posted the call; ProcessEvent gives the event only to that
    // source.
    TW_UINT32 originId;
    // Identity Id of the application the call is for. ProcessEvent checks it against the caller
    // and against the owner recorded in m_blocks.
    TW_UINT32 destId;
    TW_UINT32 dg;
    TW_UINT16 dat;
    TW_UINT16 msg;
    TW_UINT32 reserved;
};
static_assert(sizeof(TPostedCall) == 20);

// Messages after which a successful source has put a container into hContainer. SourceCall checks
// that container before the application sees it.
bool ReturnsContainer(TW_UINT16 msg)
{
    return msg == MSG_GET || msg == MSG_GETCURRENT || msg == MSG_GETDEFAULT || msg == MSG_RESET ||
           msg == MSG_QUERYSUPPORT;
}

} // namespace

// Forwards an application's triplet to a source it opened. Before sending, it answers status
// queries the manager owns, hands MSG_PROCESSEVENT to ProcessEvent and checks capability
// containers the application sets. Afterwards it checks the containers and native bitmaps the
// source returns, freeing an unsound one and refusing the call.
TW_UINT16 CDsm::SourceCall(CApplication& app, CDataSrc& source, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg,
                           TW_MEMREF data)
{
    const TW_UINT32 id = source.Identity().Id;
    const bool statusCall = dg == DG_CONTROL && dat == DAT_STATUS && msg == MSG_GET;
    // A source another application has open is not this one's to use.
    if (!app.HasOpen(id)) {
        // The condition goes to pendingCondition, which the manager's own DAT_STATUS reports,
        // because the application may not query this source.
        if (statusCall && data) {
            TW_STATUS status{};
            status.ConditionCode = TWCC_SEQERROR;
            std::memcpy(data, &status, sizeof status);
            return TWRC_SUCCESS;
        }
        app.pendingCondition = TWCC_SEQERROR;
        return TWRC_FAILURE;
    }
    // When the manager itself refused the previous call, the status is its own.
    if (statusCall) {
        // A condition stored by refuse below is reported once and then erased. With no record to
        // fill, the call fails but the condition is still dropped.
        const auto own = app.sourceConditions.find(id);
        if (own != app.sourceConditions.end()) {
            if (data) {
                TW_STATUS status{};
                status.ConditionCode = own->second;
                std::memcpy(data, &status, sizeof status);
            }
            app.sourceConditions.erase(own);
            return data ? TWRC_SUCCESS : TWRC_FAILURE;
        }
    }
    // Any other call clears a stored condition, so the next status query is answered by the source
    // itself.
    app.sourceConditions.erase(id);
    // Logs the reason and keys the condition by source Id, so the next DAT_STATUS MSG_GET to this
    // source reports it without reaching the source.
    auto refuse = [&app, id](TW_UINT16 condition, const char* why) {
        LogError(std::string("CDataSrc::SendMessage - ") + why);
        app.sourceConditions[id] = condition;
        return TW_UINT16(TWRC_FAILURE);
    };

    if (dg == DG_CONTROL && dat == DAT_EVENT && msg == MSG_PROCESSEVENT) return ProcessEvent(app, source, data);

    if (dat == DAT_CAPABILITY && msg == MSG_SET) {
        if (!data) return refuse(TWCC_BADVALUE, "capability without record");
        auto* capability = static_cast<TW_CAPABILITY*>(data);
        const void* container = capability->hContainer;
        if (!CheckContainer(capability->ConType, container, BlockSize(container)))
            return refuse(TWCC_BADVALUE, "unsound container from the application");
    }

    // The source gets DSM_Entry as its way back to the manager and the application's identity as
    // origin.
    const TW_UINT16 result = source.Send(&DSM_Entry, &app.identity, dg, dat, msg, data);

    if (dat == DAT_CAPABILITY && ReturnsContainer(msg) && result == TWRC_SUCCESS && data) {
        auto* capability = static_cast<TW_CAPABILITY*>(data);
        void* container = capability->hContainer;
        // A source container that fails the check is freed and hContainer is cleared, so the
        // application never receives it. The call then fails with TWCC_BUMMER.
        if (container && !CheckContainer(capability->ConType, container, BlockSize(container))) {
            std::free(container);
            capability->hContainer = nullptr;
            return refuse(TWCC_BUMMER, "unsound container from the source");
        }
    }
    if (dg == DG_IMAGE && dat == DAT_IMAGENATIVEXFER && msg == MSG_GET && result == TWRC_XFERDONE && data) {
        TW_HANDLE bitmap = nullptr;
        // The record's first pointer-sized bytes hold the bitmap handle; they are read and written
        // with memcpy rather than through a cast.
        std::memcpy(&bitmap, data, sizeof bitmap);
        TDibLayout layout;
        const char* why = "no bitmap";
        // why starts as no bitmap for a null handle, and CheckDib may replace it with its own
        // reason. On either failure the handle is freed and zeroed in the record.
        if (!bitmap || !CheckDib(bitmap, BlockSize(bitmap), layout, &why)) {
            std::free(bitmap);
            bitmap = nullptr;
            std::memcpy(data, &bitmap, sizeof bitmap);
            return refuse(TWCC_BUMMER, why);
        }
    }
    return result;
}

// Only an event carrying kDsmAppMessage is the manager's; any other goes to the source unchanged.
// Its block must be one PostToApplication registered. A block for this application from this
// source yields its message and is freed. One from another source stays for that source, and one
// owned by another application is freed and the call fails.
TW_UINT16 CDsm::ProcessEvent(CApplication& app, CDataSrc& source, TW_MEMREF data)
{
    const TW_UINT32 id = source.Identity().Id;
    auto* event = static_cast<TW_EVENT*>(data);
    if (!event || !event->pEvent) {
        app.sourceConditions[id] = TWCC_BUMMER;
        return TWRC_FAILURE;
    }
    TW_APPEVENT record{};
    // Copied out, so pEvent need not be aligned for TW_APPEVENT.
    std::memcpy(&record, event->pEvent, sizeof record);
    if (record.Message != kDsmAppMessage)
        return source.Send(&DSM_Entry, &app.identity, DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, data);

    const auto block = m_blocks.find(record.Block);
    if (block == m_blocks.end()) {
        // Not a block the manager handed out: never read.
        LogError("CDsm    ::ProcessEvent - unknown block");
        app.sourceConditions[id] = TWCC_BUMMER;
        return TWRC_FAILURE;
    }
    TPostedCall call{};
    std::memcpy(&call, block->first, sizeof call);
    if (call.destId == app.identity.Id && block->second == app.identity.Id) {
        if (call.originId != id) return TWRC_NOTDSEVENT; // another source's: it stays
        event->TWMessage = call.msg;
        std::free(block->first);
        m_blocks.erase(block);
        return TWRC_DSEVENT;
    }
    // Another application's event.
    std::free(block->first);
    m_blocks.erase(block);
    app.sourceConditions[id] = TWCC_BUMMER;
    return TWRC_FAILURE;
}

// Accepts only these three control messages, and only for an application that has the source open
// and gave a post target with Post. The zeroed block is recorded under the application's Id and
// its pointer is posted with kDsmAppMessage. ProcessEvent frees it when the application passes it
// back.
TW_UINT16 CDsm::PostToApplication(CDataSrc& source, CApplication& app, TW_UINT32 dg, TW_UINT16 msg)
{
    const TW_UINT32 id = source.Identity().Id;
    if (dg != DG_CONTROL || (msg != MSG_XFERREADY && msg != MSG_CLOSEDSREQ && msg != MSG_CLOSEDSOK) ||
        !app.HasOpen(id) || !app.window || !app.window->Post) {
        LogError("CDsm    ::PostToApplication - event refused");
        return TWRC_FAILURE;
    }
    auto* call = static_cast<TPostedCall*>(std::calloc(1, sizeof(TPostedCall)));
    if (!call) {
        LogError("Util    ::UtilGlobalAlloc - GlobalAlloc Failed");
        return TWRC_FAILURE;
    }
    call->originId = id;
    call->destId = app.identity.Id;
    call->dg = dg;
    call->dat = DAT_NULL;
    call->msg = msg;
    // Without this entry ProcessEvent would refuse the block as unknown.
    m_blocks.emplace(call, app.identity.Id);
    app.window->Post(app.window->Context, kDsmAppMessage, call);
    return TWRC_SUCCESS;
}

// Frees every posted block the application still owns. erase returns the next iterator, so the
// loop advances only when nothing was erased.
void CDsm::ForgetBlocksOf(TW_UINT32 applicationId)
{
    for (auto it = m_blocks.begin(); it != m_blocks.end();) {
        if (it->second == applicationId) {
            std::free(it->first);
            it = m_blocks.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace acq
