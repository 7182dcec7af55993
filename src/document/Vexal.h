#pragma once
// TVexal: the drawing control an application places on its window. On top of
// the document it runs the interactive tools: selecting, moving and
// reshaping figures with the mouse, selection and zoom rectangles, drawing
// new figures click by click with a live rubber band, the transform tools,
// block, picture and delete tools, and the status texts of the mouse
// position. Each tool is a state machine of its own (document/tools); the
// control owns the current one and hands it the mouse. Rubber bands and
// drag ghosts are drawn over what the screen shows (never into the working
// bitmap), so moving the mouse never repaints the drawing.

#include "document/VXDrawing.h"
#include "document/tools/MouseTool.h"
#include "model/PopupMenu.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Tool kinds of SetTool.
namespace ToolKind {
constexpr int Select = 0;
constexpr int ZoomArea = 1;
constexpr int BlockDialog = 2;
constexpr int BlockFile = 3;
constexpr int Figure = 4;
constexpr int FigureOnce = 5;
constexpr int Picture = 6;
constexpr int DetailArea = 7;
constexpr int MoveAll = 8;
constexpr int Delete = 9;
} // namespace ToolKind

// State channels of the status texts.
namespace StatusChannel {
constexpr int Coordinates = 166;
constexpr int Length = 167;
constexpr int Angle = 168;
} // namespace StatusChannel

class TVexal : public TVXDrawing {
public:
    explicit TVexal(QWidget* parent = nullptr);
    ~TVexal() override;

    // --- tools ---
    // Sets the tool kind, its class name (for kind 4 "Class>Text" keeps the
    // text apart) and value, shows the kind's cursor, publishes channel 128
    // and ends whatever was in progress: the new tool starts idle.
    void SetTool(int kind, const QString& className, int value = 0);
    // The mouse tool of the tool kind; never none.
    const TMouseTool& Tool() const { return *FTool; }
    int ToolValue() const { return FToolValue; }
    const QString& ToolExtra() const { return FToolExtra; }
    // The class name the last SetTool was given.
    const QString& LastToolClass() const { return FLastToolClass; }
    // Ends every operation in progress; without a creation in progress the
    // selection tool is set.
    void CancelActions();
    // The key table (HandleKeyStroke); with KeyCommands off Esc still ends
    // what is in progress while the mouse tools are on.
    void DoKeyStroke(int key, TShiftState shift) override;

    bool MouseCommands() const { return FMouseCommands; }
    void SetMouseCommands(bool value);
    bool MirrorStraight() const { return FMirrorStraight; }
    void SetMirrorStraight(bool value) { FMirrorStraight = value; }

    // --- interaction state of the current tool, for hosts and tests ---
    int ClickCount() const { return FTool->ClickCount(); }
    TDragMode DragMode() const { return FTool->DragMode(); }
    bool DragPending() const { return FTool->DragPending(); }
    // The rubber band, the selection/zoom rectangle or the drag ghost; none when idle.
    TFigure* Rubber() const;
    TFigure* Ghost() const;
    TModPoint* HitHandle() const;
    // A figure is being created or a rectangle dragged.
    bool CreationInProgress() const { return FTool->Creating(); }
    // True while nothing is in progress.
    bool Idle() const;

    // --- numbered commands ---
    // What the command framework hands over right before ExecuteTBCommand:
    // a colour, an option index, a text (font name, command line), a toggle
    // (1 when down), a number (text size) and a block file.
    std::int32_t CurrentColor = 0;
    std::uint8_t CurrentStyle = 0;
    QString CurrentString;
    std::uint8_t CurrentFlag = 0;
    double CurrentValue = 0;
    QString CurrentFileName;
    // Executes a command number; numbers without an action do nothing.
    void ExecuteTBCommand(int id);
    // Runs one line of the command language; ends with Refresh.
    void ExecuteVerbalCommand(const QString& text);
    // The last line was refused with one of the command line's messages.
    bool VerbalRefused() const { return FVerbalRefused; }
    // Hands a named command of the host's own to OnCustomCommand.
    void ExecuteCustomCommand(const QString& name);
    std::function<void(TVexal* sender, const QString& comName)> OnCustomCommand;

    // Dialogs that live above the document; the window installs them. The
    // print dialog answers whether to print; without it command 6 prints at
    // once. Without a preview or setup hook those commands do nothing.
    std::function<bool(TVexal* sender)> OnPrintDialog;
    std::function<void(TVexal* sender)> OnPrintPreview;
    std::function<void(TVexal* sender)> OnPrinterSetup;

    // --- command line (VexalVerbal.cpp) ---
    enum class TVerbalUnit { Millimetre, Centimetre };
    enum class TVerbalAngle { Degree, Radian };
    TVerbalUnit VerbalUnit() const { return FVerbalUnit; }
    TVerbalAngle VerbalAngle() const { return FVerbalAngle; }
    // Real scale: lengths are divided by MapScale.
    bool VerbalRealScale() const { return FVerbalRealScale; }
    // The command line's last point, in the units it was typed in.
    TDoublePoint VerbalLastPoint() const { return FVerbalLast; }

    // --- keys (VexalKeys.cpp) ---
    // Runs the key table; true when the key was handled.
    bool HandleKeyStroke(int key, TShiftState shift);
    // The keys of the table, so that window shortcuts leave them to the
    // control while it has the focus.
    bool TakesKeyStroke(int key, TShiftState shift) const override;
    std::function<void(TVexal* sender, double dx, double dy, bool& canMove)> OnMoveByArrows;
    std::function<void(TVexal* sender, int key, TShiftState shift, bool& canHandle)> OnKeyStroke;

    // --- files (VexalFiles.cpp) ---
    // The drawing's file name; an unnamed drawing is "Zeichnung" + a number.
    QString ActiveFile() const { return FileName.isEmpty() ? FUntitledName : FileName; }
    // A name starting with "Zeichnung" (or none) makes the drawing unnamed.
    void SetActiveFile(const QString& name);
    bool IsUnNamed() const;
    // The next number of the process-wide counter of unnamed drawings.
    static int NextUntitledNumber();
    // True while a drawing control lives at this address (outside code hands
    // controls over as plain addresses).
    static bool IsLiveControl(const void* address);
    // Each returns false when cancelled or failed; failures are reported.
    bool NewDrawing();
    bool OpenDrawing();
    bool SaveDrawing();
    bool SaveDrawingAs();
    // Runs OnBeforeExit, then asks to save with the exit question; false
    // when cancelled. The application then ends through OnExitApplication
    // (when installed).
    bool ExitApplication();
    bool ExportDrawing();
    // A DXF file (its entities on a new layer, grouped) or a metafile.
    bool ImportDrawing();
    // Opens that drawing file after asking to save changes (recent files,
    // a dropped drawing); false when cancelled or failed.
    bool OpenDrawingFile(const QString& fileName);
    // The question about unsaved changes (with the exit wording when
    // exiting); false when the user cancelled or saving failed.
    bool AskToSave(bool exiting);
    // Imports a DXF file or a metafile as Import... does, without a dialog.
    bool ImportFile(const QString& fileName);
    // A picture file (raster or metafile) or a block file placed at a point
    // as the picture and block tools place them, one undo step; false when
    // the file could not be read (the reason was reported).
    bool InsertPictureFile(const QString& fileName, double x, double y);
    bool InsertBlockFile(const QString& fileName, double x, double y);
    // Loads / saves one file as the file commands do: a failure is reported,
    // the drawing, its name and its modified flag stay.
    bool LoadDrawingFile(const QString& fileName);
    // What the save dialogs offer: the drawing's file, or for an unnamed
    // drawing its name with ".qld" in the user's documents folder.
    QString SavePreset() const;
    bool SaveDrawingFile(const QString& fileName);
    // The drawing open and save dialogs (with preview); they get the current
    // name and return the chosen file, empty when cancelled. Without them
    // the plain file dialogs of UiServices ask.
    std::function<QString(TVexal* sender, const QString& current)> OnOpenDrawingDialog;
    std::function<QString(TVexal* sender, const QString& current)> OnSaveDrawingDialog;
    std::function<void(TVexal* sender)> OnExitApplication;
    // Before the exit question: the host stores what it keeps across runs
    // (the layout), so that it is kept whatever the user answers.
    std::function<void(TVexal* sender)> OnBeforeExit;

    // --- events ---
    // Assigning calls it once at once.
    void SetOnFileNameChange(std::function<void(TVexal* sender)> handler);
    const std::function<void(TVexal* sender)>& OnFileNameChange() const { return FOnFileNameChange; }
    // Assigning fires it once for every channel with its current state.
    using TGUIEvent = std::function<void(TVexal* sender, int eventId, int numVal, const QString& strVal,
                                         double dblVal, bool enabled)>;
    void SetOnGUIEvent(TGUIEvent handler);
    std::function<void(TVexal* sender)> OnRefresh;
    // Repaints, notifies the selection, then OnRefresh.
    void Refresh() override;

    // --- status texts (channels 166 to 168) ---
    const QString& CoordinateText() const { return FCoordinateText; }
    const QString& LengthText() const { return FLengthText; }
    const QString& AngleText() const { return FAngleText; }
    // Sets the third status text and reports it.
    void PrintMessage(const QString& text);

    // --- pop-up menu of a right click with the selection tool ---
    TPopStyle PopStyle() const { return FPopStyle; }
    void SetPopStyle(TPopStyle value) { FPopStyle = value; }
    bool DrawingPop() const { return FDrawingPop; }
    void SetDrawingPop(bool value) { FDrawingPop = value; }
    // Comma-separated captions of extra entries (tags 500, 501, …).
    QString CustomPopItems;
    // Builds the entries the menu shows now; each entry's tag goes to PopupItemClicked.
    void BuildPopupMenu(TPopupMenuBuilder& menu);
    void PopupItemClicked(int tag);
    // Chooses an entry instead of showing the menu (the tag, or −1 for none):
    // for hosts with menus of their own, and tests.
    std::function<int(TVexal* sender)> PopupChooser;
    std::function<void(TVexal* sender, int menuIndex)> OnPopMenuClicked;
    // The world point of the press that opened the pop-up menu last.
    TDoublePoint PopupPoint() const { return FPopupPoint; }
    // Command 119 (a macro file's command): runs the macro in CurrentFileName.
    std::function<void(TVexal* sender, const QString& fileName)> OnRunMacroFile;

    // Inserts a picture file (or a picture handle) at a point for a host with
    // pictures of its own; unset, the picture tool inserts the file itself
    // (asking for one through the picture dialog when the tool names none).
    std::function<TFigure*(TVexal* sender, const QString& fileName, int handle, double x, double y)>
        InsertPicture;

    // --- events ---
    std::function<void(TVexal* sender, TFigure* figure)> OnTraceDraw;
    std::function<void(TVexal* sender)> OnToolChanged;
    std::function<void(TVexal* sender, const QString& status1, const QString& status2, const QString& status3,
                       const QString& status4)>
        OnStatusMessages;

protected:
    void SurfaceMouseDown(TMouseButton button, TShiftState shift, double x, double y) override;
    void SurfaceMouseMove(TShiftState shift, double x, double y) override;
    void SurfaceMouseUp(TMouseButton button, TShiftState shift, double x, double y) override;
    void SurfaceDblClick() override;
    void SurfaceDragDrop(int sourceKind, double x, double y) override;
    void SurfaceDragOver(int sourceKind, TDragState state, bool& accept, double x, double y) override;
    void SurfaceEndDrag(double x, double y) override;
    bool SnapToNearPoint(double& x, double& y) override;

    void BeforeHistoryStep() override;
    int IdleCursor() const override;
    bool HasOverlay() const override;
    void PaintOverlay(QImage& image) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The tools reach the control's own steps through their base.
    friend class TMouseTool;

    // An arrow key: moves the selection by 1 mm (with Ctrl 20 mm) in the
    // arrow's screen direction, unless OnMoveByArrows refuses.
    void MoveByArrow(int key, bool ctrl);
    // A raster picture or a metafile picture of that file at (x, y) on the
    // active layer, with the undo step asked for; none when it cannot be read.
    TFigure* PlacePictureFile(const QString& file, double x, double y, TUndoStep undo);
    // While a tool handles an event: the tools SetTool replaces meanwhile
    // live until the outermost event has been handled.
    class TToolEvent {
    public:
        explicit TToolEvent(TVexal& control) : FControl(control) { ++FControl.FToolEvents; }
        ~TToolEvent() {
            if (--FControl.FToolEvents == 0) FControl.FRetiredTools.clear();
        }
        TToolEvent(const TToolEvent&) = delete;
        TToolEvent& operator=(const TToolEvent&) = delete;

    private:
        TVexal& FControl;
    };
    // Status texts (VexalStatus.cpp).
    void UpdateStatus(double x, double y);
    void ClearMeasureStatus();
    void PublishStatus();
    // Ends a drag or a creation without applying it (the tool's Cancel).
    void DropInteraction();
    // The mouse went elsewhere (focus or grab lost) while a button was down.
    void LoseMouse();
    void ShowToolCursor();
    void RepaintOverlay();

    void ShowPopupMenu();

    // Numbered commands with a number input.
    void AskGridStep();
    void AskMapScale();
    void AskPageSize(bool width);
    void AskOffset();
    void MakeBlockOfSelection();
    void PrintWithDialog();
    // Command line building blocks (VexalVerbal.cpp).
    void VerbalMessage(const QString& text);
    double VerbalLength(double value) const;
    double VerbalAngleValue(double value) const;
    // Files (VexalFiles.cpp).
    QString AskDrawingToOpen();
    QString AskDrawingToSave();
    void FileNameChanged();
    void SubscribeChannels();
    void UnsubscribeChannels();

    TVerbalUnit FVerbalUnit = TVerbalUnit::Centimetre;
    TVerbalAngle FVerbalAngle = TVerbalAngle::Degree;
    bool FVerbalRealScale = false;
    TDoublePoint FVerbalLast{0, 0};
    bool FVerbalRefused = false;
    QString FUntitledName;
    std::function<void(TVexal* sender)> FOnFileNameChange;
    TGUIEvent FOnGUIEvent;
    // The relay of each channel to OnGUIEvent.
    std::vector<std::pair<TEventEngine*, TEventItem*>> FRelays;

    bool FMouseCommands = true;
    TPopStyle FPopStyle = TPopStyle::psStandart;
    bool FDrawingPop = true;
    int FNextPopupTag = 20;
    TFigure* FPopupFigure = nullptr;
    bool FMirrorStraight = false;
    int FToolValue = 0;
    QString FToolExtra;
    QString FLastToolClass;

    // The current tool, and those SetTool replaced while they handled an
    // event (they live until the event has been handled).
    std::unique_ptr<TMouseTool> FTool;
    std::vector<std::unique_ptr<TMouseTool>> FRetiredTools;
    int FToolEvents = 0;
    TMousePress FPress;
    // A button went down on the page and has not come up yet.
    bool FPressed = false;
    // The press of a double click is swallowed.
    bool FSkipNextPress = false;

    QString FCoordinateText;
    QString FLengthText;
    QString FAngleText;
    TDoublePoint FPopupPoint;
};
