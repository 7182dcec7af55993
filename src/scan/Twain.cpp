/*
 * Drives the program's scanner client through the source manager protocol. The manager library is
 * loaded with dlopen, every request goes through Call with the application's identity, and Check
 * turns a bad return code into an ETwainError carrying the manager's or the source's condition.
 * FManagerOpen, FSourceOpen and FSourceEnabled follow the protocol's states. Each Open or Enable
 * step returns early when already done, each Close or Disable step when not, and they change a
 * flag only after Check passed. The order is OpenDSM, OpenDS, EnableDS, then ProcessEvent for the
 * posted events, and Shutdown tears everything down whatever fails.
 */
#include "scan/Twain.h"

#include "scan/NativeDib.h"
#include "twaindsm/protocol/Containers.h"
#include "twaindsm/protocol/Identity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <dlfcn.h>
#include <exception>

namespace {

constexpr const char* kManagerFileName = "libacqmgr_32.so";

// Counts the calls running into the manager while one is made.
class TTwainCallDepth {
public:
    // The depth is raised for the lifetime of the guard, so InCall is true while the entry runs,
    // and the count drops again even when the call throws.
    explicit TTwainCallDepth(int& depth) : FDepth(depth) { ++FDepth; }
    ~TTwainCallDepth() { --FDepth; }
    TTwainCallDepth(const TTwainCallDepth&) = delete;
    TTwainCallDepth& operator=(const TTwainCallDepth&) = delete;

private:
    int& FDepth;
};

// A container the client made, given back with free.
struct TTwainContainerFree {
    void operator()(void* block) const { std::free(block); }
};

// Runs `step`; the first failure of a row of steps is kept, the rest go on.
void KeepFirstError(std::exception_ptr& first, const std::function<void()>& step) {
    try {
        step();
    } catch (...) {
        // Only the first exception is kept and later ones are swallowed, so the caller can rethrow
        // the first or, as Shutdown does, drop them all.
        if (!first) first = std::current_exception();
    }
}

} // namespace

// The identity is set at construction, so AppIdentity is filled before any call.
TTwain::TTwain() { SetApplicationIdentity(); }

// Only unloads: the manager is not told to close here, which is Shutdown's work.
TTwain::~TTwain() { UnloadLibrary(); }

void TTwain::SetApplicationIdentity() {
    FApp = acq::ImageIdentity(TWCY_USA, "KELDRA Version 2.0", "KELDRA", "KELDRA CAD", "KELDRA");
}

void TTwain::LoadLibrary() {
    // A second load does nothing while an entry is set. A test entry takes precedence over any
    // library and leaves FLibrary null, so UnloadLibrary only forgets it.
    if (FEntry) return;
    if (FTestEntry) {
        FEntry = FTestEntry;
        return;
    }
    QStringList candidates;
    // An explicit path is the only candidate, with no fallback to the default places when it fails
    // to load.
    if (!FLibraryPath.isEmpty()) {
        candidates << FLibraryPath;
    } else {
        // Beside the program (the build), in the library folder of an
        // installed program, then wherever the system finds libraries.
        const QDir programFolder(QCoreApplication::applicationDirPath());
        for (const QString& folder : {programFolder.path(),
                                      programFolder.filePath(QStringLiteral(KELDRA_MANAGER_FROM_PROGRAM))}) {
            const QString path = QDir(folder).filePath(QLatin1String(kManagerFileName));
            // A folder is a candidate only when the file exists there; the bare name added last
            // lets dlopen search the system's library path.
            if (QFileInfo(path).isFile()) candidates << path;
        }
        candidates << QLatin1String(kManagerFileName);
    }
    void* library = nullptr;
    for (const QString& candidate : candidates) {
        // RTLD_NOW resolves the library's symbols at load, so a broken library fails here rather
        // than at its first call, and RTLD_LOCAL keeps its symbols out of other libraries'
        // lookups. The first candidate that loads wins.
        library = dlopen(QFile::encodeName(candidate).constData(), RTLD_NOW | RTLD_LOCAL);
        if (library) break;
    }
    if (!library) throw ETwainError(QLatin1String(TwainText::kLibraryNotLoaded));
    auto* entry = reinterpret_cast<DSMENTRYPROC>(dlsym(library, "DSM_Entry"));
    if (!entry) {
        // The handle is closed so that a library without the entry does not stay loaded.
        dlclose(library);
        throw ETwainError(QLatin1String(TwainText::kEntryNotFound));
    }
    // The fields are set only when both steps succeeded, so a failed load leaves the client
    // unloaded.
    FLibrary = library;
    FEntry = entry;
}

void TTwain::UnloadLibrary() {
    // The entry is cleared first, so after unloading Call raises kLibraryNotLoaded instead of
    // calling into a closed library.
    FEntry = nullptr;
    if (FLibrary) dlclose(FLibrary);
    FLibrary = nullptr;
}

TW_UINT16 TTwain::Call(pTW_IDENTITY dest, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) {
    if (!FEntry) throw ETwainError(QLatin1String(TwainText::kLibraryNotLoaded));
    const TTwainCallDepth depth(FCallDepth);
    return FEntry(&FApp, dest, dg, dat, msg, data);
}

void TTwain::Check(TW_UINT16 returnCode, const QString& step, bool ofSource) {
    if (returnCode == TWRC_SUCCESS) return;
    // Every code other than success and failure, such as a cancel or the end of a list, is raised
    // with its number; only a failure costs a second call to fetch the condition.
    if (returnCode != TWRC_FAILURE) throw ETwainError(TwainText::CallFailed(step, returnCode));
    TW_STATUS status{};
    // The status is asked of the party that failed: the open source when ofSource is set, else the
    // manager. If even that call fails, only kCantGetStatus is reported.
    if (Call(ofSource ? &FSource : nullptr, DG_CONTROL, DAT_STATUS, MSG_GET, &status) != TWRC_SUCCESS)
        throw ETwainError(QLatin1String(TwainText::kCantGetStatus));
    throw ETwainError(ofSource ? TwainText::SourceError(step, status.ConditionCode)
                               : TwainText::ManagerError(step, status.ConditionCode));
}

void TTwain::RequireManager() const {
    if (!FManagerOpen) throw ETwainError(QLatin1String(TwainText::kManagerMustBeOpen));
}

void TTwain::RequireSource() const {
    if (!FSourceOpen) throw ETwainError(QLatin1String(TwainText::kSourceMustBeOpen));
}

void TTwain::OpenDSM(TW_POSTTARGET* parent) {
    // Calling again while open changes nothing, not even the stored parent.
    if (FManagerOpen) return;
    LoadLibrary();
    // FApp is reset to the program's identity before every opening, so whatever an earlier session
    // left in it does not carry over.
    SetApplicationIdentity();
    FParent = parent;
    // The manager takes the address of a handle, so the parent is passed through a local copy.
    TW_HANDLE window = parent;
    try {
        Check(Call(nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &window), QStringLiteral("TWOpenDSM"), false);
    } catch (...) {
        // Nothing stays loaded of a manager that would not open.
        UnloadLibrary();
        throw;
    }
    FManagerOpen = true;
}

void TTwain::CloseDSM() {
    // A source still open must be closed first; the manager and the library are then left
    // untouched.
    if (FSourceOpen) throw ETwainError(QLatin1String(TwainText::kSourceStillOpen));
    if (FManagerOpen) {
        TW_HANDLE window = FParent;
        // If the manager refuses, Check throws before the flag is cleared, so the manager stays
        // open and the library stays loaded.
        Check(Call(nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &window), QStringLiteral("TWCloseDSM"), false);
        FManagerOpen = false;
    }
    // This is reached also when the manager was never opened, so CloseDSM unloads a library that
    // LoadLibrary alone had loaded.
    UnloadLibrary();
}

void TTwain::OpenDS() {
    RequireManager();
    if (FSourceOpen) return;
    // A copy: a source never chosen stays unchosen, so that every opening
    // takes the default source of that moment.
    FSource = FChosen;
    // FSource is handed to the manager to fill in, and later source calls address it.
    Check(Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &FSource), QStringLiteral("TWOpenDS"), false);
    FSourceOpen = true;
}

void TTwain::CloseDS() {
    RequireManager();
    if (!FSourceOpen) return;
    Check(Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &FSource), QStringLiteral("TWCloseDS"), false);
    // Closing also ends the enabled state.
    FSourceOpen = false;
    FSourceEnabled = false;
}

void TTwain::EnableDS(bool showUI) {
    RequireSource();
    if (FSourceEnabled) return;
    TW_USERINTERFACE ui{};
    ui.ShowUI = showUI ? TW_BOOL(0xFFFF) : TW_BOOL(0);
    // The dialog is never requested modal.
    ui.ModalUI = 0;
    ui.hParent = FParent;
    // With ofSource true, a failure is explained by the source's own status, not the manager's.
    Check(Call(&FSource, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui), QStringLiteral("TWEnableDS"), true);
    FSourceEnabled = true;
}

void TTwain::DisableDS() {
    RequireSource();
    if (!FSourceEnabled) return;
    TW_USERINTERFACE ui{};
    ui.hParent = FParent;
    // Only the parent window is passed; the other fields stay zero.
    Check(Call(&FSource, DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui), QStringLiteral("TWDisableDS"), true);
    FSourceEnabled = false;
}

void TTwain::SelectDS() {
    // Selection is refused while a source is open. This is checked before the manager, so this
    // error wins when both apply.
    if (FSourceOpen) throw ETwainError(QLatin1String(TwainText::kSourceMustNotBeOpen));
    RequireManager();
    TW_IDENTITY choice{};
    // Fetching the default first fills choice, so MSG_USERSELECT receives the default source's
    // identity as its starting value.
    Check(Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &choice), QStringLiteral("TWSelectDS:Select Default"),
          false);
    const TW_UINT16 rc = Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &choice);
    // A cancel keeps FChosen as it was; any other code that is not success goes through Check.
    if (rc == TWRC_CANCEL) return;
    Check(rc, QStringLiteral("TWSelectDS:User Select"), false);
    FChosen = choice;
}

void TTwain::ChooseSource(const QString& productName) {
    // Everything but the product name is zeroed, so OpenDS passes an identity that carries only
    // this name.
    FChosen = TW_IDENTITY{};
    acq::SetText(FChosen.ProductName, productName.toStdString());
}

void TTwain::SetOneValue(TW_UINT16 capability, TW_UINT16 itemType, TW_UINT32 item, const QString& step) {
    RequireSource();
    // The container is freed when this function returns or Check throws, so the source holds it
    // only for the MSG_SET call.
    const std::unique_ptr<void, TTwainContainerFree> container(acq::MakeOneValue(itemType, item));
    // A failed allocation is reported as the source's low-memory condition without calling the
    // source.
    if (!container) throw ETwainError(TwainText::SourceError(step, TWCC_LOWMEMORY));
    TW_CAPABILITY cap{};
    cap.Cap = capability;
    cap.ConType = TWON_ONEVALUE;
    cap.hContainer = container.get();
    Check(Call(&FSource, DG_CONTROL, DAT_CAPABILITY, MSG_SET, &cap), step, true);
}

void TTwain::SetXferMech(int mode) {
    // Example: mode 0 and mode 3 both give TWSX_NATIVE.
    const TW_UINT32 mechanism = mode == 1 ? TWSX_MEMORY : mode == 2 ? TWSX_FILE : TWSX_NATIVE;
    SetOneValue(ICAP_XFERMECH, TWTY_UINT16, mechanism, QStringLiteral("Set Xfer Mech"));
}

void TTwain::SetResolution(double dotsPerInch) {
    // Both axes get the same value; if the X step fails, Y is not attempted.
    SetOneValue(ICAP_XRESOLUTION, TWTY_FIX32, acq::Fix32Item(dotsPerInch), QStringLiteral("Set X Resolution"));
    SetOneValue(ICAP_YRESOLUTION, TWTY_FIX32, acq::Fix32Item(dotsPerInch), QStringLiteral("Set Y Resolution"));
}

void TTwain::NativeTransfer() {
    RequireSource();
    TW_HANDLE handle = nullptr;
    const TW_UINT16 rc = Call(&FSource, DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &handle);
    // Only a failure is checked here; any other code but TWRC_XFERDONE returns quietly below.
    if (rc == TWRC_FAILURE) Check(rc, QStringLiteral("Native Transfer"), true);
    // A cancelled transfer leaves the picture as it was.
    if (rc != TWRC_XFERDONE) return;
    // A failure reading the handle propagates from here before the target, FLastDpi or
    // OnTransferred are touched.
    const TScannedPicture picture = ReadNativeDib(handle);
    // Without a target the picture is dropped, but FLastDpi is still updated and OnTransferred
    // still runs.
    if (FTarget) *FTarget = picture.Image;
    FLastDpi = picture.Dpi;
    if (OnTransferred) OnTransferred();
}

bool TTwain::ProcessEvent(const TW_APPEVENT& event) {
    // Events reach the source only while both the manager and a source are open; otherwise the
    // event is reported as not the source's.
    if (!FManagerOpen || !FSourceOpen) return false;
    // The event is copied because the message holds a non-const pointer to it.
    TW_APPEVENT record = event;
    TW_EVENT message{};
    message.pEvent = &record;
    message.TWMessage = 0;
    const TW_UINT16 rc = Call(&FSource, DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &message);
    // The message is examined whatever rc was; rc only decides the return value.
    if (message.TWMessage == MSG_XFERREADY) {
        // The source is brought back to rest even when the transfer fails;
        // the first failure is reported afterwards.
        std::exception_ptr first;
        KeepFirstError(first, [this] { NativeTransfer(); });
        KeepFirstError(first, [this] {
            TW_PENDINGXFERS pending{};
            Check(Call(&FSource, DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending),
                  QStringLiteral("Check for Pending Transfers"), true);
            // Only transfers still pending after this one ended are reset.
            if (pending.Count != 0)
                Check(Call(&FSource, DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending),
                      QStringLiteral("Abort Pending Transfers"), true);
        });
        KeepFirstError(first, [this] { DisableDS(); });
        KeepFirstError(first, [this] { CloseDS(); });
        // When a step failed, the event's result is not returned and the first exception is thrown
        // instead.
        if (first) std::rethrow_exception(first);
    } else if (message.TWMessage == MSG_CLOSEDSREQ || message.TWMessage == MSG_CLOSEDSOK) {
        // Here a failing DisableDS throws before CloseDS is tried.
        DisableDS();
        CloseDS();
    }
    return rc != TWRC_NOTDSEVENT;
}

void TTwain::Shutdown() {
    std::exception_ptr ignored;
    // Errors are dropped, so each later step still runs.
    if (FSourceOpen) KeepFirstError(ignored, [this] { DisableDS(); });
    if (FSourceOpen) KeepFirstError(ignored, [this] { CloseDS(); });
    // Without an entry no call can be made, so only the flags and the library are reset.
    if (FManagerOpen && FEntry) {
        // The manager closes a source that refused to close.
        TW_HANDLE window = FParent;
        // The return code is ignored; only an exception from Call is caught.
        KeepFirstError(ignored, [&] { Call(nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &window); });
    }
    // The flags are cleared unconditionally, so the client ends closed and unloaded even if every
    // step was refused.
    FSourceEnabled = false;
    FSourceOpen = false;
    FManagerOpen = false;
    UnloadLibrary();
}

TTwain& Twain() {
    // The function-local static is built on first use, and its destructor unloads the library at
    // program exit.
    static TTwain client;
    return client;
}
