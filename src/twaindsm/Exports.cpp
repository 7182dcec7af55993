// The library's five exports. Everything else of the library is hidden.
#include <acqmgr.h>

#define ACQ_EXPORT extern "C" __attribute__((visibility("default")))

ACQ_EXPORT TW_UINT16 DSM_Entry(pTW_IDENTITY, pTW_IDENTITY, TW_UINT32, TW_UINT16, TW_UINT16, TW_MEMREF)
{
    return TWRC_FAILURE;
}

ACQ_EXPORT intptr_t ChooseDlgProc(void*, uint32_t, uintptr_t, intptr_t)
{
    return 0;
}

ACQ_EXPORT intptr_t AboutDlgProc(void*, uint32_t, uintptr_t, intptr_t)
{
    return 0;
}

ACQ_EXPORT intptr_t WGDlgProc(void*, uint32_t, uintptr_t, intptr_t)
{
    return 0;
}

ACQ_EXPORT intptr_t InfoHook(int32_t, uintptr_t, intptr_t)
{
    return 0;
}
