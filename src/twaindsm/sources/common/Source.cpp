/*
 * Implements a scanner data source's side of the acquisition protocol on top of a TScanDevice.
 * Entry is the single entry point: it answers status queries itself, sends every other triplet
 * through Dispatch, and records each result's condition for the next status query. m_state follows
 * the protocol: 4 once opened, 5 enabled, 6 transfer ready, 7 transferring, and EndSession returns
 * it to 3. Each handler checks its required state first and fails with TWCC_SEQERROR otherwise.
 * The settings are reset on opening and changed through SetDpi, SetPixelType and SetArea, which
 * the layout messages and the dialog share. Announce calls back through the manager to report a
 * ready transfer or a close request.
 */
#include "twaindsm/sources/common/Source.h"

#include "twaindsm/protocol/Containers.h"
#include "twaindsm/protocol/Identity.h"
#include "twaindsm/sources/common/ScanDialog.h"

#include <QApplication>
#include <QThread>

#include <cmath>

namespace acq::source {

namespace {

using TSourceResult = TSource::TResult;

constexpr TSourceResult kSourceDone{TWRC_SUCCESS, TWCC_SUCCESS};

TSourceResult SourceFailure(TW_UINT16 cc)
{
    return {TWRC_FAILURE, cc};
}

// Rounds inches to what a TW_FIX32 can hold, so stored values equal what the application reads
// back and comparisons against the bed size are exact.
double QuantisedInches(double inches)
{
    return FromFix32(ToFix32(inches));
}

// The texts of an identity from outside code end within their fields.
void TerminateTexts(TW_IDENTITY& identity)
{
    // The last byte of each text is forced to zero so each text ends within its field, whatever
    // the sender wrote.
    identity.Version.Info[sizeof(TW_STR32) - 1] = 0;
    identity.Manufacturer[sizeof(TW_STR32) - 1] = 0;
    identity.ProductFamily[sizeof(TW_STR32) - 1] = 0;
    identity.ProductName[sizeof(TW_STR32) - 1] = 0;
}

// Refuses device info the settings and the dialog could not use: a bed that is empty or 1000
// inches or more, a dpi range out of order, an empty list of pixel types, or a default type
// missing from that list.
bool SoundInfo(const TDeviceInfo& info)
{
    return info.widthInches > 0 && info.heightInches > 0 && info.widthInches < 1000 &&
           info.heightInches < 1000 && info.minDpi >= 1 && info.minDpi <= info.defaultDpi &&
           info.defaultDpi <= info.maxDpi && !info.pixelTypes.empty() &&
           std::find(info.pixelTypes.begin(), info.pixelTypes.end(), info.defaultPixelType) !=
               info.pixelTypes.end();
}

} // namespace

TSource::TSource(std::unique_ptr<TScanDevice> device) : m_device(std::move(device)) {}

TSource::~TSource()
{
    // From state 4 on the device is open, so it is stopped and closed before the dialog goes.
    if (m_state >= 4) {
        m_device->Cancel();
        m_device->Close();
    }
    DropDialog();
}

TW_UINT16 TSource::Entry(pTW_IDENTITY origin, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data)
{
    // Status is handled apart so that reading the condition does not overwrite it with the query's
    // own result.
    if (dg == DG_CONTROL && dat == DAT_STATUS) return Status(msg, data);
    const TResult result = Dispatch(origin, dg, dat, msg, data);
    // Every other call, whether it succeeds or fails, replaces the stored condition.
    m_condition = result.cc;
    return result.rc;
}

TSource::TResult TSource::Dispatch(pTW_IDENTITY origin, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data)
{
    if (dg == DG_CONTROL) {
        switch (dat) {
        case DAT_IDENTITY:
            if (msg == MSG_OPENDS) return OpenDs(origin, data);
            if (msg == MSG_CLOSEDS) return CloseDs();
            return Identity(msg, data);
        case DAT_ENTRYPOINT: return SetEntryPoint(msg, data);
        case DAT_USERINTERFACE: return UserInterface(msg, data);
        case DAT_EVENT: return Event(msg, data);
        case DAT_PENDINGXFERS: return PendingTransfers(msg, data);
        case DAT_CAPABILITY: return Capability(msg, data);
        default: break;
        }
    } else if (dg == DG_IMAGE) {
        switch (dat) {
        case DAT_IMAGELAYOUT: return ImageLayout(msg, data);
        case DAT_IMAGEINFO: return ImageInfo(msg, data);
        case DAT_IMAGENATIVEXFER: return NativeTransfer(msg, data);
        default: break;
        }
    }
    // Any group or data argument not listed above falls through to TWCC_BADPROTOCOL.
    return SourceFailure(TWCC_BADPROTOCOL);
}

TW_UINT16 TSource::Status(TW_UINT16 msg, TW_MEMREF data)
{
    // Status failures return plain TWRC_FAILURE and leave m_condition unchanged.
    if (msg != MSG_GET) return TWRC_FAILURE;
    if (!data) return TWRC_FAILURE;
    auto* status = static_cast<pTW_STATUS>(data);
    status->ConditionCode = m_condition;
    status->Reserved = 0;
    // Reading the condition clears it, so a second query reports TWCC_SUCCESS.
    m_condition = TWCC_SUCCESS;
    return TWRC_SUCCESS;
}

TSource::TResult TSource::Identity(TW_UINT16 msg, TW_MEMREF data)
{
    if (msg != MSG_GET && msg != MSG_GETFIRST && msg != MSG_GETNEXT) return SourceFailure(TWCC_BADPROTOCOL);
    if (!data) return SourceFailure(TWCC_BADVALUE);
    auto* identity = static_cast<pTW_IDENTITY>(data);
    if (msg == MSG_GET) {
        // Once open, the source returns the identity it was opened with, including the Id that
        // came with it.
        if (m_state >= 4) {
            *identity = m_own;
            return kSourceDone;
        }
        TW_IDENTITY own{};
        TW_UINT16 cc = TWCC_BUMMER;
        if (!m_device->DefaultIdentity(own, cc)) return SourceFailure(cc);
        own.Id = identity->Id; // the manager's to give
        *identity = own;
        return kSourceDone;
    }
    // MSG_GETFIRST takes a fresh list from the device and restarts at its first entry; MSG_GETNEXT
    // continues from m_next in the list taken last.
    if (msg == MSG_GETFIRST) {
        auto list = m_device->Identities();
        if (!list) return SourceFailure(TWCC_BADPROTOCOL);
        m_list = std::move(*list);
        m_next = 0;
    }
    // For a two-entry list, GETFIRST gives entry 0, the first GETNEXT gives entry 1, and the
    // second GETNEXT finds m_next 2 and ends the list.
    if (m_next >= m_list.size()) return {TWRC_ENDOFLIST, TWCC_SUCCESS};
    // The caller's Id is kept over the copied record, as in MSG_GET.
    const TW_UINT32 id = identity->Id;
    *identity = m_list[m_next++];
    identity->Id = id;
    return kSourceDone;
}

TSource::TResult TSource::OpenDs(pTW_IDENTITY origin, TW_MEMREF data)
{
    // Only one application at a time: opening an already open source fails.
    if (m_state >= 4) return SourceFailure(TWCC_MAXCONNECTIONS);
    if (!origin || !data) return SourceFailure(TWCC_BADVALUE);
    // A copy is terminated before the device sees it, leaving the caller's record untouched.
    TW_IDENTITY own = *static_cast<pTW_IDENTITY>(data);
    TerminateTexts(own);
    TDeviceInfo info;
    const TW_UINT16 cc = m_device->Open(own, info);
    if (cc != TWCC_SUCCESS) return SourceFailure(cc);
    // Unsound info closes the device just opened, so nothing stays open and the state does not
    // advance.
    if (!SoundInfo(info)) {
        m_device->Close();
        return SourceFailure(TWCC_BUMMER);
    }
    m_own = own;
    m_app = *origin;
    TerminateTexts(m_app);
    m_info = std::move(info);
    // Every open starts from the device's defaults, not from an earlier session's settings.
    ResetSettings();
    // One transfer per ready announcement; TransferReady copies this into m_pending.
    m_xferCount = 1;
    m_pending = 0;
    m_state = 4;
    return kSourceDone;
}

TSource::TResult TSource::CloseDs()
{
    // Closing works only from state 4, so an enabled source must be disabled first.
    if (m_state != 4) return SourceFailure(TWCC_SEQERROR);
    EndSession();
    return kSourceDone;
}

void TSource::EndSession()
{
    // Cancel comes before Close so that any scan the device still has running is ended first.
    m_device->Cancel();
    m_device->Close();
    DropDialog();
    m_pending = 0;
    m_state = 3;
}

TSource::TResult TSource::SetEntryPoint(TW_UINT16 msg, TW_MEMREF data)
{
    if (msg != MSG_SET) return SourceFailure(TWCC_BADPROTOCOL);
    if (!data) return SourceFailure(TWCC_BADVALUE);
    const auto* entry = static_cast<const TW_ENTRYPOINT*>(data);
    // The record must be at least as large as this build's TW_ENTRYPOINT before its entry field is
    // read.
    if (entry->Size < sizeof(TW_ENTRYPOINT)) return SourceFailure(TWCC_BADVALUE);
    // Kept for Announce; until it is set, Announce sends nothing.
    m_dsm = entry->DSM_Entry;
    return kSourceDone;
}

TSource::TResult TSource::UserInterface(TW_UINT16 msg, TW_MEMREF data)
{
    switch (msg) {
    case MSG_ENABLEDS: {
        if (m_state != 4) return SourceFailure(TWCC_SEQERROR);
        if (!data) return SourceFailure(TWCC_BADVALUE);
        const auto* ui = static_cast<const TW_USERINTERFACE*>(data);
        // State 5 is set before ShowDialog, so the Refresh inside it enables the widgets. If
        // ShowUI is set but no dialog can be shown, the transfer is also ready at once.
        m_state = 5;
        m_pending = 0;
        // Without a dialog the transfer is ready at once.
        if (!(ui->ShowUI && ShowDialog())) TransferReady();
        return kSourceDone;
    }
    case MSG_DISABLEDS:
        if (m_state != 5) return SourceFailure(TWCC_SEQERROR);
        // The dialog is only hidden, so a later MSG_ENABLEDS shows the same one again; only
        // DropDialog deletes it.
        if (m_dialog) m_dialog->hide();
        m_state = 4;
        return kSourceDone;
    default: return SourceFailure(TWCC_BADPROTOCOL);
    }
}

TSource::TResult TSource::Event(TW_UINT16 msg, TW_MEMREF data)
{
    if (msg != MSG_PROCESSEVENT) return SourceFailure(TWCC_BADPROTOCOL);
    if (m_state < 4) return SourceFailure(TWCC_SEQERROR);
    if (!data) return SourceFailure(TWCC_BADVALUE);
    // The dialog's events reach it through Qt's own loop.
    static_cast<pTW_EVENT>(data)->TWMessage = 0;
    // TWRC_NOTDSEVENT tells the application the event was not the source's, so the application
    // handles it itself.
    return {TWRC_NOTDSEVENT, TWCC_SUCCESS};
}

TSource::TResult TSource::PendingTransfers(TW_UINT16 msg, TW_MEMREF data)
{
    auto* pending = static_cast<pTW_PENDINGXFERS>(data);
    switch (msg) {
    case MSG_GET:
        if (m_state < 4) return SourceFailure(TWCC_SEQERROR);
        if (!pending) return SourceFailure(TWCC_BADVALUE);
        pending->Count = static_cast<TW_UINT16>(m_pending);
        return kSourceDone;
    case MSG_ENDXFER:
        if (m_state != 6 && m_state != 7) return SourceFailure(TWCC_SEQERROR);
        if (!pending) return SourceFailure(TWCC_BADVALUE);
        // A flat bed brings one page per request: "as many as the user
        // wants" ends with the page, and the dialog asks for the next.
        m_pending = m_pending > 0 ? m_pending - 1 : 0;
        // With m_xferCount 1, a pending count of 1 becomes 0, and the source goes back to state 5,
        // ready for the next scan request.
        m_state = m_pending > 0 ? 6 : 5;
        pending->Count = static_cast<TW_UINT16>(m_pending);
        // Back in state 5, the dialog's widgets are enabled again.
        if (m_state == 5) RefreshDialog();
        return kSourceDone;
    case MSG_RESET:
        if (m_state != 6) return SourceFailure(TWCC_SEQERROR);
        // Ends any scan the device started for the transfers being discarded.
        m_device->Cancel();
        m_pending = 0;
        m_state = 5;
        if (pending) pending->Count = 0;
        RefreshDialog();
        return kSourceDone;
    default: return SourceFailure(TWCC_BADPROTOCOL);
    }
}

TSource::TResult TSource::Capability(TW_UINT16 msg, TW_MEMREF data)
{
    if (msg != MSG_GET && msg != MSG_GETCURRENT && msg != MSG_GETDEFAULT && msg != MSG_SET && msg != MSG_RESET)
        return SourceFailure(TWCC_BADPROTOCOL);
    if (m_state < 4) return SourceFailure(TWCC_SEQERROR);
    if (!data) return SourceFailure(TWCC_BADVALUE);
    auto& cap = *static_cast<pTW_CAPABILITY>(data);
    // Set and reset have their own handlers; the three get messages share GetCapability.
    if (msg == MSG_SET) return SetCapability(cap);
    if (msg == MSG_RESET) return ResetCapability(cap);
    return GetCapability(msg, cap);
}

TSource::TResult TSource::ImageLayout(TW_UINT16 msg, TW_MEMREF data)
{
    if (msg != MSG_GET && msg != MSG_GETDEFAULT && msg != MSG_SET && msg != MSG_RESET)
        return SourceFailure(TWCC_BADPROTOCOL);
    // The layout can be read from state 4 on, but changed only in state 4, before the source is
    // enabled.
    if (m_state < 4 || ((msg == MSG_SET || msg == MSG_RESET) && m_state != 4))
        return SourceFailure(TWCC_SEQERROR);
    if (!data) return SourceFailure(TWCC_BADVALUE);
    auto& layout = *static_cast<pTW_IMAGELAYOUT>(data);
    TResult result = kSourceDone;
    TArea area = m_settings.area;
    if (msg == MSG_SET) {
        const TW_FRAME frame = layout.Frame;
        // The frame's fixed-point sides become inches. SetArea clamps and quantises them, and
        // answers TWRC_CHECKSTATUS when it had to clip.
        result = SetArea({FromFix32(frame.Left), FromFix32(frame.Top), FromFix32(frame.Right),
                          FromFix32(frame.Bottom)});
        // A refused area leaves both the settings and the caller's record unchanged.
        if (result.rc == TWRC_FAILURE) return result;
        area = m_settings.area;
    } else if (msg == MSG_RESET) {
        // Resets to the full bed; SetArea's result is not passed on, so the reply stays
        // TWRC_SUCCESS.
        SetArea({0, 0, m_info.widthInches, m_info.heightInches});
        area = m_settings.area;
    } else if (msg == MSG_GETDEFAULT) {
        // The default is reported without changing the settings.
        area = {0, 0, QuantisedInches(m_info.widthInches), QuantisedInches(m_info.heightInches)};
    }
    // Every message answers with the frame now in force, or the default, so after a clipped set
    // the caller sees what was kept.
    layout.Frame.Left = ToFix32(area.left);
    layout.Frame.Top = ToFix32(area.top);
    layout.Frame.Right = ToFix32(area.right);
    layout.Frame.Bottom = ToFix32(area.bottom);
    layout.DocumentNumber = 1;
    layout.PageNumber = 1;
    layout.FrameNumber = 1;
    return result;
}

TSource::TResult TSource::ImageInfo(TW_UINT16 msg, TW_MEMREF data)
{
    if (msg != MSG_GET) return SourceFailure(TWCC_BADPROTOCOL);
    if (m_state != 6 && m_state != 7) return SourceFailure(TWCC_SEQERROR);
    if (!data) return SourceFailure(TWCC_BADVALUE);
    TImageShape shape;
    const TW_UINT16 cc = m_device->Shape(m_settings, shape);
    if (cc != TWCC_SUCCESS) return SourceFailure(cc);
    TW_IMAGEINFO info{};
    info.XResolution = ToFix32(m_settings.dpi);
    info.YResolution = info.XResolution;
    info.ImageWidth = shape.width;
    info.ImageLength = shape.height;
    const int bits = BitCountOf(m_settings.pixelType);
    // 24-bit colour has three 8-bit samples, grey has one 8-bit sample, and black and white has
    // one 1-bit sample.
    info.SamplesPerPixel = static_cast<TW_INT16>(bits == 24 ? 3 : 1);
    for (int i = 0; i < info.SamplesPerPixel; ++i) info.BitsPerSample[i] = static_cast<TW_INT16>(bits == 1 ? 1 : 8);
    info.BitsPerPixel = static_cast<TW_INT16>(bits);
    info.Planar = 0;
    info.PixelType = static_cast<TW_INT16>(m_settings.pixelType);
    info.Compression = 0;
    *static_cast<pTW_IMAGEINFO>(data) = info;
    return kSourceDone;
}

TSource::TResult TSource::NativeTransfer(TW_UINT16 msg, TW_MEMREF data)
{
    if (msg != MSG_GET) return SourceFailure(TWCC_BADPROTOCOL);
    if (m_state != 6) return SourceFailure(TWCC_SEQERROR);
    if (!data) return SourceFailure(TWCC_BADVALUE);
    TScanOutcome outcome = m_device->Scan(m_settings);
    // Only a done result that carries a bitmap hands the block to the application through data;
    // the application then owns it.
    if (outcome.rc == TWRC_XFERDONE && outcome.dib) {
        *static_cast<TW_HANDLE*>(data) = outcome.dib;
        m_state = 7;
        return {TWRC_XFERDONE, TWCC_SUCCESS};
    }
    // Any other outcome's bitmap is freed here (free of null does nothing), so a cancel or failure
    // keeps no block.
    std::free(outcome.dib);
    if (outcome.rc == TWRC_CANCEL) {
        // A cancel still moves to state 7, so the application ends it with MSG_ENDXFER.
        m_state = 7;
        return {TWRC_CANCEL, TWCC_SUCCESS};
    }
    // A failure that reports TWCC_SUCCESS is reported as TWCC_BUMMER, so the status never reads
    // success after a failure; the state stays 6.
    return SourceFailure(outcome.cc == TWCC_SUCCESS ? TWCC_BUMMER : outcome.cc);
}

void TSource::Announce(TW_UINT16 msg)
{
    if (!m_dsm) return;
    // Copies: the application may close the source from within the call.
    TW_IDENTITY own = m_own;
    TW_IDENTITY app = m_app;
    const DSMENTRYPROC dsm = m_dsm;
    // The call may come back into Entry; after it returns, only locals are used.
    dsm(&own, &app, DG_CONTROL, DAT_NULL, msg, nullptr);
}

void TSource::TransferReady()
{
    m_state = 6;
    // m_pending is set and the dialog disabled before Announce, so an application that asks for
    // pending transfers in reply already sees the count.
    m_pending = m_xferCount;
    RefreshDialog();
    Announce(MSG_XFERREADY);
}

void TSource::ScanRequested()
{
    // Only from state 5, so a second click while a transfer is ready does nothing.
    if (m_state == 5) TransferReady();
}

void TSource::CancelRequested()
{
    // Only from state 5; while a transfer is ready or running the request is ignored.
    if (m_state == 5) Announce(MSG_CLOSEDSREQ);
}

void TSource::ResetSettings()
{
    m_settings.dpi = m_info.defaultDpi;
    m_settings.pixelType = m_info.defaultPixelType;
    m_settings.area = {0, 0, QuantisedInches(m_info.widthInches), QuantisedInches(m_info.heightInches)};
}

TSource::TResult TSource::SetDpi(double dpi)
{
    // The negated test also refuses NaN, since every comparison with NaN is false.
    if (!(dpi >= m_info.minDpi && dpi <= m_info.maxDpi)) return SourceFailure(TWCC_BADVALUE);
    const auto whole = static_cast<int>(std::lround(dpi));
    m_settings.dpi = whole;
    RefreshDialog();
    // A fractional dpi is rounded: 150.4 stores 150 and answers TWRC_CHECKSTATUS, while exactly
    // 150 answers TWRC_SUCCESS.
    return {whole == dpi ? TW_UINT16(TWRC_SUCCESS) : TW_UINT16(TWRC_CHECKSTATUS), TWCC_SUCCESS};
}

TSource::TResult TSource::SetPixelType(TW_UINT16 pixelType)
{
    if (std::find(m_info.pixelTypes.begin(), m_info.pixelTypes.end(), pixelType) == m_info.pixelTypes.end())
        return SourceFailure(TWCC_BADVALUE);
    m_settings.pixelType = pixelType;
    RefreshDialog();
    return kSourceDone;
}

TSource::TResult TSource::SetArea(const TArea& wanted)
{
    // Non-finite sides are refused first, so the clamping below never sees NaN or infinity.
    for (const double side : {wanted.left, wanted.top, wanted.right, wanted.bottom})
        if (!std::isfinite(side)) return SourceFailure(TWCC_BADVALUE);
    const double width = QuantisedInches(m_info.widthInches);
    const double height = QuantisedInches(m_info.heightInches);
    TArea area;
    area.left = QuantisedInches(std::max(0.0, wanted.left));
    area.top = QuantisedInches(std::max(0.0, wanted.top));
    // Sides are clamped to the bed: with an 8.5-inch wide bed, a right side of 9 becomes 8.5.
    area.right = std::min(width, QuantisedInches(wanted.right));
    area.bottom = std::min(height, QuantisedInches(wanted.bottom));
    // After clamping, an empty or inverted area, such as left 3 and right 2, is refused, and the
    // settings keep the old area.
    if (!(area.left < area.right && area.top < area.bottom)) return SourceFailure(TWCC_BADVALUE);
    // Quantising alone does not count as clipping; only a side pushed back into the bed does.
    const bool clipped = wanted.left < 0 || wanted.top < 0 || QuantisedInches(wanted.right) > width ||
                         QuantisedInches(wanted.bottom) > height;
    m_settings.area = area;
    RefreshDialog();
    return {clipped ? TW_UINT16(TWRC_CHECKSTATUS) : TW_UINT16(TWRC_SUCCESS), TWCC_SUCCESS};
}

bool TSource::ShowDialog()
{
    // Widgets only where the application runs Qt's widgets, on its thread.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Returning false makes MSG_ENABLEDS treat the source as having no dialog and make the
    // transfer ready at once.
    if (!app || QThread::currentThread() != app->thread()) return false;
    // An existing dialog is reused; a new one is built only when none exists, as after DropDialog.
    TScanDialog* dialog = m_dialog.data();
    if (!dialog) {
        dialog = new TScanDialog(*this, QString::fromUtf8(TextOf(m_own.ProductName)));
        m_dialog = dialog;
    }
    dialog->Refresh();
    dialog->show();
    dialog->raise();
    return true;
}

void TSource::RefreshDialog()
{
    if (m_dialog) m_dialog->Refresh();
}

void TSource::DropDialog()
{
    // The dialog is deleted only while a Qt application object exists; otherwise the pointer is
    // just cleared.
    if (m_dialog && QCoreApplication::instance()) delete m_dialog.data();
    m_dialog.clear();
}

} // namespace acq::source
