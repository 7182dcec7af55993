#pragma once
// The program's client of the scanner source manager (libacqmgr_32.so, see
// sdk/acqmgr.h). It loads the library, keeps the protocol state (manager
// open, source open, source enabled) and raises ETwainError when a step
// fails. Every operation checks its preconditions; the step names in the
// messages say which call failed.
//
// The manager's "window" is the TW_POSTTARGET given to OpenDSM: its Post
// queues the source's announcements, which come back through ProcessEvent.

#include "scan/TwainError.h"

#include <acqmgr.h>

#include <QImage>
#include <QString>
#include <functional>

class TTwain {
public:
    TTwain();
    ~TTwain();
    TTwain(const TTwain&) = delete;
    TTwain& operator=(const TTwain&) = delete;

    // Where the library is loaded from: this path when set, else
    // libacqmgr_32.so beside the program, else the installed one by name.
    void SetLibraryPath(const QString& path) { FLibraryPath = path; }
    // Calls go to `entry` instead of a loaded library (none: load it again).
    void SetEntryForTests(DSMENTRYPROC entry) { FTestEntry = entry; }

    void LoadLibrary();
    void UnloadLibrary();
    bool LibraryLoaded() const { return FEntry != nullptr; }

    // DG_CONTROL/DAT_PARENT/MSG_OPENDSM with `parent` as the window.
    void OpenDSM(TW_POSTTARGET* parent);
    void CloseDSM();
    // DG_CONTROL/DAT_IDENTITY/MSG_OPENDS with the chosen source (the
    // default source when none was chosen).
    void OpenDS();
    void CloseDS();
    // DG_CONTROL/DAT_USERINTERFACE/MSG_ENABLEDS, the source's own dialog
    // shown or not.
    void EnableDS(bool showUI = true);
    void DisableDS();
    // The manager's "Quelle wählen": the source the user takes is the one
    // OpenDS opens; cancelling keeps the earlier choice.
    void SelectDS();
    // ICAP_XFERMECH: 1 memory, 2 file, anything else native.
    void SetXferMech(int mode);
    // ICAP_XRESOLUTION and ICAP_YRESOLUTION in dots per inch.
    void SetResolution(double dotsPerInch);
    // Hands a posted event back to the open source. An announced transfer
    // is fetched (NativeTransfer), pending ones are ended or aborted and the
    // source is disabled and closed; a close request disables and closes it.
    // False when the event was not the source's.
    bool ProcessEvent(const TW_APPEVENT& event);
    // DG_IMAGE/DAT_IMAGENATIVEXFER/MSG_GET into the target picture.
    void NativeTransfer();

    // Disables and closes what is open and closes the manager, whatever
    // fails on the way; the library is unloaded.
    void Shutdown();

    bool ManagerOpen() const { return FManagerOpen; }
    bool SourceOpen() const { return FSourceOpen; }
    bool SourceEnabled() const { return FSourceEnabled; }
    // A call into the manager is running (the caller is inside it).
    bool InCall() const { return FCallDepth > 0; }

    const TW_IDENTITY& AppIdentity() const { return FApp; }
    // Zero until a source is chosen.
    const TW_IDENTITY& ChosenSource() const { return FChosen; }
    // The source chosen by its product name (as a user's choice).
    void ChooseSource(const QString& productName);
    // The identity of the open source (as the manager filled it).
    const TW_IDENTITY& OpenedSource() const { return FSource; }
    TW_POSTTARGET* Parent() const { return FParent; }

    // The picture a transfer goes to (none: the picture is dropped).
    void SetTarget(QImage* picture) { FTarget = picture; }
    QImage* Target() const { return FTarget; }
    // Dots per inch of the last transferred picture.
    int LastDpi() const { return FLastDpi; }
    // Called after a transfer has filled the target.
    std::function<void()> OnTransferred;

    // One call of the manager's entry with the application's identity;
    // `dest` null addresses the manager.
    TW_UINT16 Call(pTW_IDENTITY dest, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data);
    // Passes TWRC_SUCCESS, else raises: the manager's (or with `ofSource`
    // the source's) condition for TWRC_FAILURE, the code for anything else.
    void Check(TW_UINT16 returnCode, const QString& step, bool ofSource);

private:
    void SetApplicationIdentity();
    void SetOneValue(TW_UINT16 capability, TW_UINT16 itemType, TW_UINT32 item, const QString& step);
    void RequireManager() const;
    void RequireSource() const;

    QString FLibraryPath;
    DSMENTRYPROC FTestEntry = nullptr;
    void* FLibrary = nullptr;
    DSMENTRYPROC FEntry = nullptr;
    TW_IDENTITY FApp{};
    TW_IDENTITY FChosen{};
    TW_IDENTITY FSource{};
    TW_POSTTARGET* FParent = nullptr;
    bool FManagerOpen = false;
    bool FSourceOpen = false;
    bool FSourceEnabled = false;
    QImage* FTarget = nullptr;
    int FLastDpi = 0;
    int FCallDepth = 0;
};

// The client of this process (one set of state for the program).
TTwain& Twain();
