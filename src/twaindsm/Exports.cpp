// The library's five exports. Everything else of the library is hidden.
#include "twaindsm/Dsm.h"
#include "twaindsm/Log.h"
#include "twaindsm/dialogs/ChooseDialog.h"

#include <acqmgr.h>

// C linkage keeps the names unmangled, and default visibility exports them.
#define ACQ_EXPORT extern "C" __attribute__((visibility("default")))

// Every triplet from an application or a source enters here and goes to the single manager.
// Without a manager the call fails with a log line.
ACQ_EXPORT TW_UINT16 DSM_Entry(pTW_IDENTITY pOrigin, pTW_IDENTITY pDest, TW_UINT32 DG, TW_UINT16 DAT, TW_UINT16 MSG,
                               TW_MEMREF pData)
{
    acq::CDsm* manager = acq::CDsm::Instance();
    if (!manager) {
        acq::LogError("DSM     --DSM_Entry - Not Initialized");
        return TWRC_FAILURE;
    }
    return manager->Entry(pOrigin, pDest, DG, DAT, MSG, pData);
}

// The dialog procedures and the hook only forward to the acq handlers.
ACQ_EXPORT intptr_t ChooseDlgProc(void* Dialog, uint32_t Message, uintptr_t wParam, intptr_t lParam)
{
    return acq::ChooseMessage(Dialog, Message, wParam, lParam);
}

ACQ_EXPORT intptr_t AboutDlgProc(void* Dialog, uint32_t Message, uintptr_t wParam, intptr_t lParam)
{
    return acq::AboutMessage(Dialog, Message, wParam, lParam);
}

ACQ_EXPORT intptr_t WGDlgProc(void* Dialog, uint32_t Message, uintptr_t wParam, intptr_t lParam)
{
    return acq::CreditsMessage(Dialog, Message, wParam, lParam);
}

ACQ_EXPORT intptr_t InfoHook(int32_t Code, uintptr_t wParam, intptr_t lParam)
{
    return acq::InfoHookMessage(Code, wParam, lParam);
}
