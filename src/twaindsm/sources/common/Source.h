// A scanner source as the manager sees it: the states 3 (loaded) to 7
// (transferring), the triplets it answers and the settings the application
// negotiates as capabilities or the user changes in the scan dialog. The
// device behind it (TScanDevice) only scans.
#pragma once

#include "twaindsm/sources/common/ScanDevice.h"

#include <acqmgr.h>

#include <QPointer>

#include <memory>
#include <vector>

namespace acq::source {

class TScanDialog;

class TSource {
public:
    explicit TSource(std::unique_ptr<TScanDevice> device);
    ~TSource();
    TSource(const TSource&) = delete;
    TSource& operator=(const TSource&) = delete;

    // DS_Entry.
    TW_UINT16 Entry(pTW_IDENTITY origin, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data);

    int State() const { return m_state; }
    const TScanSettings& Settings() const { return m_settings; }
    const TDeviceInfo& Info() const { return m_info; }

    struct TResult {
        TW_UINT16 rc = TWRC_SUCCESS;
        TW_UINT16 cc = TWCC_SUCCESS;
    };

    // The settings, checked: shared by the capabilities, the image layout
    // and the dialog. TWRC_CHECKSTATUS when the value was rounded or clipped.
    TResult SetDpi(double dpi);
    TResult SetPixelType(TW_UINT16 pixelType);
    TResult SetArea(const TArea& area);

    // The dialog's buttons.
    void ScanRequested();
    void CancelRequested();

private:
    TResult Dispatch(pTW_IDENTITY origin, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data);
    TW_UINT16 Status(TW_UINT16 msg, TW_MEMREF data);
    TResult Identity(TW_UINT16 msg, TW_MEMREF data);
    TResult OpenDs(pTW_IDENTITY origin, TW_MEMREF data);
    TResult CloseDs();
    TResult SetEntryPoint(TW_UINT16 msg, TW_MEMREF data);
    TResult UserInterface(TW_UINT16 msg, TW_MEMREF data);
    TResult Event(TW_UINT16 msg, TW_MEMREF data);
    TResult PendingTransfers(TW_UINT16 msg, TW_MEMREF data);
    TResult Capability(TW_UINT16 msg, TW_MEMREF data);
    TResult ImageLayout(TW_UINT16 msg, TW_MEMREF data);
    TResult ImageInfo(TW_UINT16 msg, TW_MEMREF data);
    TResult NativeTransfer(TW_UINT16 msg, TW_MEMREF data);

    // Capabilities (SourceCapabilities.cpp).
    TResult GetCapability(TW_UINT16 msg, TW_CAPABILITY& cap) const;
    TResult SetCapability(TW_CAPABILITY& cap);
    TResult ResetCapability(TW_CAPABILITY& cap);

    void Announce(TW_UINT16 msg);
    void TransferReady();
    void EndSession();
    void ResetSettings();

    bool ShowDialog();
    void RefreshDialog();
    void DropDialog();

    std::unique_ptr<TScanDevice> m_device;
    int m_state = 3;
    TW_UINT16 m_condition = TWCC_SUCCESS;
    TW_IDENTITY m_own{};
    TW_IDENTITY m_app{};
    DSMENTRYPROC m_dsm = nullptr;
    TDeviceInfo m_info;
    TScanSettings m_settings;
    int m_xferCount = 1; // CAP_XFERCOUNT: -1 or 1 … 32767
    int m_pending = 0;
    std::vector<TW_IDENTITY> m_list;
    std::size_t m_next = 0;
    QPointer<TScanDialog> m_dialog;
};

} // namespace acq::source
