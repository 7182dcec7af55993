#pragma once
// TDrawingDocument: the drawing without a window. It owns the figures in
// z-order, the layers (the first, "Base Layer", always exists), the selection
// and its handles, the names, the hit index, the undo history, the pen
// patterns, the default attributes of new figures, the map scale and the
// stored page and surface settings, and performs every editing operation.
// It needs a QGuiApplication where texts are measured and nothing else: a
// view (TVXDrawing) shows it and hears what changed through the protected
// hooks below.

#include "document/DocumentEnums.h"
#include "document/FigureNameIndex.h"
#include "document/HitIndex.h"
#include "document/PrintLayout.h"
#include "document/UndoAction.h"
#include "model/figures/DrawObjects.h"
#include "model/figures/FigureDocument.h"
#include "model/figures/Layer.h"
#include "model/figures/ModPoint.h"
#include "model/figures/Pattern.h"
#include "platform/Stream.h"
#include "render/DrawEngine.h"
#include "render/SurfaceSettings.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class QTimer;
class TMetafile;
class TWMFObject;
struct TImportedFigure;
struct TDocumentItem;

// Anything the face collection hands to its handlers; owned by the document.
class TFace {
public:
    virtual ~TFace() = default;
};
using TFaceList = std::vector<std::unique_ptr<TFace>>;

// How many selected figures belong to each class; a class derived from
// another counts for both.
struct TSelectionCounts {
    int Pictures = 0;
    int Lines = 0;
    int Polylines = 0;
    int Arcs = 0;
    int Circles = 0;
    int Ellipses = 0;
    int Points = 0;
    int Groups = 0;
    int Rectangles = 0;
    int DimLines = 0;
    bool operator==(const TSelectionCounts&) const = default;
};

// Command numbers of the state channels the document publishes.
namespace DocChannel {
constexpr int FontColor = 91;
constexpr int PenColor = 92;
constexpr int BrushColor = 93;
constexpr int PenStyle = 94;
constexpr int BrushStyle = 95;
constexpr int RowStyle = 96;
constexpr int PenWidth = 97;
constexpr int FontName = 98;
constexpr int ArcStyle = 104;
constexpr int FontCharset = 125;
constexpr int TextSize = 126;
constexpr int Bold = 28;
constexpr int Italic = 29;
constexpr int Underline = 30;
constexpr int StrikeOut = 31;
constexpr int PolylineClosed = 56;
constexpr int PictureTransparent = 50;
constexpr int PictureClipped = 51;
constexpr int LineBounded = 52;
constexpr int InvertArc = 174;
constexpr int MirrorPictures = 175;
constexpr int WeldPolyline = 176;
constexpr int SegmentsKind = 177;
constexpr int Ungroup = 178;
constexpr int Group = 179;
constexpr int RulerMode = 185;
constexpr int Control = 128;
} // namespace DocChannel

// The Windows charset values by their index in the charset list.
extern const std::uint8_t kCharsetTable[18];
// The index of a charset value in the table; 0 for a value not in it.
int CharsetIndex(int charset);

struct TOutputMapping;
class TPrintJob;
// Whether an insertion is an undo step of its own, and how it chains with the
// steps around it (1: undone with the older ones, 2: redone with the newer).
struct TUndoStep {
    bool Record = false;
    int Chain = 0;
};
// Inserted as a step of its own.
inline constexpr TUndoStep kOwnUndoStep{true, 0};
// Part of a step recorded otherwise (loading, a batch, a caller's own step),
// or of no step at all (figures made by plug-ins and macros, as they always were).
inline constexpr TUndoStep kNoUndoStep{false, 0};

class TDrawingDocument : public TFigureDocument {
public:
    TDrawingDocument();
    ~TDrawingDocument() override;
    TDrawingDocument(const TDrawingDocument&) = delete;
    TDrawingDocument& operator=(const TDrawingDocument&) = delete;

    // The 39 figure class names a document registers, in order.
    static const QStringList& DocumentClassNames();
    // Adds a further figure class to the process-wide registry.
    void RegisterFigureClass(const TFigureClass& cls);

    // --- the figure's view of the document ---
    int LayerCount() const override;
    TLayer* LayerAt(int index) const override;
    int IndexOfLayer(const TLayer* layer) const override;
    TVertZero VerticalZero() const override { return FSurface.VerticalZero; }
    THorzZero HorizontalZero() const override { return FSurface.HorizontalZero; }
    double WorkWidth() const override { return FSurface.WorkWidth; }
    double WorkHeight() const override { return FSurface.WorkHeight; }
    TFigureEngine* Engine() const override;
    TModPoint* AddHandle(std::unique_ptr<TModPoint> handle) override;
    void RemoveHandle(TModPoint* handle) override;
    int NextSelectOrder() override;
    void SetHasSelection(bool value) override;
    bool IsNameUsed(const QString& name, const TFigure* except) const override;
    void FigureRenamed(TFigure* figure) override;
    TFigureDefaults Defaults() const override;
    int PatternCount() const override;
    const TPattern* PatternAt(int index) const override;
    QString UserFigureName() const override { return FUserFigureName; }
    void SetUserFigureName(const QString& name) { FUserFigureName = name; }
    TFigure* FigureAt(double x, double y, const TFigure* except) override;
    // The figures a point may hit, topmost first: from the bounds index in
    // large drawings, else every figure.
    std::vector<TFigure*> HitCandidates(double x, double y);
    // From this many figures on, point hit tests use the bounds index.
    static constexpr int kHitIndexMinFigures = 256;
    TFontSpec TextFont() const override { return FFont; }
    bool ReplaceFigure(TFigure* old, std::unique_ptr<TFigure> replacement) override;
    // DocumentGroups.cpp. The dissolved group is kept with the replaced
    // figures; it is left empty, so the members have one owner, the drawing.
    bool DissolveGroup(TFigureGrp* group) override;
    void FigureModified(TFigure* figure) override;
    void FigureEdit(TFigure* figure) override;
    bool UserDraw(TFigure* figure, const QString& customName, TFigureEngine& engine, bool grayed) override;
    std::optional<bool> UserHitTest(TFigure* figure, const QString& customName, double x, double y) override;
    // The Shift state of the last mouse press on the drawing; the mouse tools
    // set it, the mirror tool copies with it.
    bool LastPressShift() const { return FLastPressShift; }
    void SetLastPressShift(bool shift) { FLastPressShift = shift; }

    // --- page and surface settings, active layer, modified flag ---
    // What the drawing file stores about the page; a view shows these.
    const TSurfaceSettings& Surface() const { return FSurface; }
    TSurfaceSettings& Surface() { return FSurface; }
    // Applies stored settings as a file gives them (values out of range keep
    // the current ones); a view applies them through its own setters.
    virtual void ApplySurfaceSetting(const TDocumentItem& item);
    // The page size in millimetres: either side makes the layout custom and
    // the orientation follow; a value that is not a positive number is ignored.
    virtual void SetWorkWidth(double value) { FSurface.SetWorkWidth(value); }
    virtual void SetWorkHeight(double value) { FSurface.SetWorkHeight(value); }
    // The layer new figures go to; a view keeps its own.
    virtual int ActiveLayer() const { return FActiveLayer; }
    virtual void SetActiveLayer(int value);
    // The drawing was modified since it was last loaded or saved.
    bool Updated() const { return FUpdated; }
    void SetUpdated(bool value) { FUpdated = value; }
    // The engine figures draw and convert through: the document's own, which
    // a view shares.
    TVXDrawEngine& DocumentEngine() const { return *FEngine; }

    // --- figures ---
    int FigureCount() const { return static_cast<int>(FFigures.size()); }
    TFigure* GetFigure(int index) const;
    int IndexOfFigure(const TFigure* figure) const;
    // Appends a figure on its layer: selected when asked, then OnObjectInserted
    // and Updated; then, when undo says so and the figure is still there (an
    // OnObjectInserted handler may have removed it), its undo step. Every
    // caller says whether the insertion is a step of its own. Returns the figure.
    TFigure* AddFigure(std::unique_ptr<TFigure> figure, bool select, TInsertReason reason, TUndoStep undo);
    // Removes a figure from the drawing and destroys it (no event).
    void DeleteFigure(TFigure* figure);

    // --- layers ---
    int NewLayer(const QString& name);
    int GetLayerNbr(const QString& name) const;
    bool DeleteLayer(const QString& name);
    bool DeleteLayerWithNbr(int index);
    void DeleteAllUserLayers();
    void ShowLayer(int index);
    void HideLayer(int index);
    void GrayLayer(int index);
    void ShowAllLayers();
    void HideAllLayers();
    void ExGrayLayer(int index);
    void ExHideLayer(int index);
    void MergeAllLayers();
    void MergeVisibleLayers();
    QString GetLayerName(int index) const;
    TLayer* GetLayerHandle(int index) const;
    bool GetLayerVisible(int index) const;
    bool GetLayerGrayed(int index) const;

    // --- selection ---
    bool HasSelection() const { return FHasSelection; }
    int SelectedCount() const { return static_cast<int>(FSelection.size()); }
    const std::vector<TFigure*>& Selection() const { return FSelection; }
    const TSelectionCounts& SelectionCounts() const { return FSelectionCounts; }
    bool SelectByPoint(int layer, bool add, double x, double y);
    bool SelectWithInArea(int layer, const TDoubleRect& rect, bool add);
    void SelectFigure(TFigure* figure);
    void DeSelectFigure(TFigure* figure);
    void SelectAll(int layer);
    void DeselectAll(int layer);
    void InvertSelection();
    void Reselect();
    void RefreshSelection();
    // Runs RefreshSelection when a refresh was skipped while painting was
    // locked or suspended, so the selection list and channels are current.
    void EnsureSelectionCurrent();
    TFigure* GetSelectedHandle(int index) const;
    bool IsTextSelected() const;
    // (smallest x, largest y, largest x, smallest y); all zero without figures.
    TDoubleRect GetSelectionRect() const;
    TDoubleRect GetDrawingRect() const;
    // Largest x, largest y, smallest x, smallest y; false (values untouched)
    // when there is nothing to bound.
    bool GetSelectionBoundS(double& maxX, double& maxY, double& minX, double& minY) const;
    bool GetDrawingBounds(double& maxX, double& maxY, double& minX, double& minY) const;
    TFigure* FindFigureByName(const QString& name) const;
    TModPoint* HitTestModPoint(double x, double y) const;
    TModPoint* HitTestModPointInt(double x, double y) const;
    const THandleList& ModPoints() const { return FModPoints; }
    void LockSelectionToMove(bool flag);
    void LockSelectionToModify(bool flag);
    // Called after every selection change: status text, then OnSelectionChange.
    void SelectionChanged();
    // The status text the last selection change left ("TLine>Line…" or empty).
    QString StatusText() const { return FStatusText; }
    // The class name of the single selected figure, kept for the tools.
    QString SelectedClassName() const { return FSelectedClassName; }

    // Common values of the selection (the default when they differ or none applies).
    TColor GetSlcPenColor() const;
    TColor GetSlcBrushColor() const;
    int GetSlcPenWidth() const;
    TPenStyle GetSlcPenStyle() const;
    TBrushStyle GetSlcBrushStyle() const;
    TRowStyle GetSlcRowStyle() const;
    bool GetSlcPolylineClosed() const;
    bool GetSlcLineBounded() const;
    // Whether the selected pictures share being transparent / clipped (false when they differ).
    bool GetSlcImageTransparent() const;
    bool GetSlcImageClipped() const;
    TArcStyle GetSlcArcStyle() const;
    double GetSlcFontSize() const;
    // The font the selected texts share, attribute by attribute; the document's
    // Font where they differ or no text is selected.
    TFontSpec GetSlcFont() const;

    // --- editing used by the properties ---
    // Every figure scaled about the smallest corner of the drawing rectangle.
    void ScaleDrawing(double sx, double sy);
    void CloseSelectedPolyline();
    void OpenSelectedPolyline();
    void ArrangeArcStyleOfSelection(TArcStyle style);
    void Clear(int layer, bool undo);

    // --- creation; each returns the new figure's handle ---
    std::intptr_t Line(int layer, double x1, double y1, double x2, double y2, int penWidth, int penStyle,
                       TColor penColor, int rowStyle, bool select);
    std::intptr_t Vertex(int layer, double x, double y, bool select);
    // Fewer than two points create nothing and return −1.
    std::intptr_t PolyLine(int layer, std::span<const TDoublePoint> points, int penWidth, int penStyle,
                           TColor penColor, int rowStyle, int brushStyle, TColor brushColor, bool closed,
                           bool select);

    std::intptr_t DrawCircle(int layer, double cx, double cy, double radius, int penWidth, int penStyle,
                             TColor penColor, int brushStyle, TColor brushColor, bool select);
    std::intptr_t Ellipse(int layer, double cx, double cy, double a, double b, double angle, int penWidth,
                          int penStyle, TColor penColor, int brushStyle, TColor brushColor, bool select);
    std::intptr_t Arc(int layer, double cx, double cy, double radius, double startAngle, double endAngle,
                      int penWidth, int penStyle, TColor penColor, int brushStyle, TColor brushColor, int arcStyle,
                      bool select);
    std::intptr_t ElpArc(int layer, double cx, double cy, double a, double b, double angle, double startAngle,
                         double endAngle, int penWidth, int penStyle, TColor penColor, int brushStyle,
                         TColor brushColor, int arcStyle, bool select);
    std::intptr_t Rectangle(int layer, double x1, double y1, double x2, double y2, int penWidth, int penStyle,
                            TColor penColor, int brushStyle, TColor brushColor, bool select);
    // A picture from a file at (x, y) (a file that is no picture gives a 10 × 10
    // one after a message; a file that cannot be read inserts nothing).
    std::intptr_t InsertBitmap(int layer, const QString& fileName, double x, double y);
    std::intptr_t InsertBitmap(int layer, const QString& fileName, bool select, double x, double y);
    TFigure* InsertBitmapFigure(int layer, const QString& fileName, bool select, double x, double y,
                                TUndoStep undo);
    // A metafile picture from a ".wmf" or ".emf" file; -1 / none when the file is no readable metafile.
    std::intptr_t InsertWMF(int layer, const QString& fileName, bool select, double x, double y);
    TFigure* InsertWMFFigure(int layer, const QString& fileName, bool select, double x, double y, TUndoStep undo);
    // The drawing records of a metafile file (enhanced or old-style) as
    // figures on the layer, grouped and centred on the page; the group, or
    // none when the metafile makes no figure. A metafile that cannot be
    // imported as a whole shows why and changes nothing. One undo step takes
    // the whole import back (DocumentImport.cpp).
    TFigure* ImportWMF(int layer, const QString& fileName, bool select);
    TFigure* ImportWMF(int layer, const TMetafile& metafile, bool select);
    // Ratio is the character width as a share of the height (0: natural width).
    std::intptr_t TextOut(int layer, double x, double y, double angle, double height, double ratio,
                          const QString& text, const QString& fontName, int charset, TColor color, bool select);

    // --- undo and redo (DocumentUndo.cpp) ---
    // Cuts the redo branch, puts the step first and trims the history to
    // UndoCount (chained steps leave together).
    void AddUndoAction(std::unique_ptr<TUndoAction> step);
    // A modify step for one figure, or (none) for every selected figure and
    // the lines joined to them.
    void RecordModify(TFigure* figure);
    // Runs `work` (several editing operations: a plug-in's verb, an import)
    // so that one undo takes all of it back: the steps it records are
    // chained, and figures it added without a step of their own get an
    // insert step. Nothing older is trimmed from the history meanwhile.
    void RunAsOneStep(const std::function<void()>& work);
    void RecordInsert(TFigure* figure, int chain);
    void UnDo();
    void ReDo();
    // Runs a change of one figure (an edit, a dialog) as a modify step that
    // is kept only when the figure's record changed; true when it changed.
    bool ModifyFigureIfChanged(TFigure* figure, const std::function<void()>& change);
    // The same for several figures as one modify step, kept when the record
    // of any of them changed; true when one changed.
    bool ModifyFiguresIfChanged(const std::vector<TFigure*>& figures, const std::function<void()>& change);
    // Every figure moves by (dx, dy) as one modify step; OnBeforeMoveAll may
    // change the offset first, and a zero offset moves nothing.
    void MoveAll(double dx, double dy);
    void ClearUndoList();
    int UndoStepCount() const { return static_cast<int>(FUndoList.size()); }
    // How many of the newest steps are undone.
    int UndoPosition() const { return FUndoPos; }
    bool CanUndo() const { return FUndoPos < UndoStepCount(); }
    bool CanRedo() const { return FUndoPos > 0; }
    // Figures out of the drawing that steps still hold.
    int HeldFigureCount() const { return static_cast<int>(FHeld.size()); }

    // --- editing the selection (DocumentEditing.cpp) ---
    void MoveSelection(double dx, double dy);
    void RemoveSelection();
    std::intptr_t GroupSelection();
    void UngroupSelection();
    void OrderSelection(int mode);
    void AlignSelection(int vertical, int horizontal);
    void ModifyPenColor(TColor color);
    void ModifyPenWidth(int width);
    void ModifyBrushColor(TColor color);
    void ModifyPenStyle(TPenStyle style);
    void ModifyBrushStyle(TBrushStyle style);
    void ModifyRowStyle(TRowStyle style);
    void ModifyFontName(const QString& name);
    void ModifyFontBold(bool flag);
    void ModifyFontItalic(bool flag);
    void ModifyFontUnderline(bool flag);
    void ModifyFontStrike(bool flag);
    void ModifyFontCharset(int index);
    void ModifyFontColor(TColor color);
    void ModifyFontSize(double height);
    void RotateSelection(const TDoublePoint& centre, double angle);
    void MirrorSelection(const TDoublePoint& p1, const TDoublePoint& p2, bool copy);
    void ScaleSelection(const TDoublePoint& centre, double sx, double sy);
    void DuplicateSelection(double dx, double dy);
    void CollectFaces();
    const TFaceList& Faces() const { return FFaces; }
    void AddDimensionsToSelection();
    void RemoveDimensionsOfSelection();
    void InvertArcsOfSelection();
    void ConvertPLToBezier();
    void ConvertPLToPolyline();
    void BoundSelectedLine();
    void BoundLinePoint(TFigure* figure, int index, const TDoublePoint& point);
    void BoundLineToFigures(TFigure* line, TFigure* figure1, TFigure* figure2);
    void BoundLineByText(const QString& text, int which);
    void BoundPLineByText(const QString& text, int which);
    void UnBoundLine();
    void OffSetSelection(double distance);
    void ArrayRectSelection(int columns, int rows, double dx, double dy);
    void ArrayPolarSelection(const TDoublePoint& centre, double angle);

    // --- cutting, welding and converting (DocumentCutting.cpp) ---
    std::intptr_t WeldIntoPolyline();
    std::intptr_t MakeSelectedLinesPolyline();
    void InterBreakSelection();
    void KnifeSelection(const TDoublePoint& p1, const TDoublePoint& p2);
    // Exactly one selected picture and one other figure with a hit region:
    // the figure leaves the list and becomes the picture's clip figure.
    void ClipSelBitmapToSelFigure();
    // Every selected picture mirrored horizontally (mode 1) or vertically
    // (any other mode), or its transparent drawing switched; one modify step.
    void FlipImagesOfSelection(int mode);
    void setTransparentOfSelection(bool transparent);
    // Every selected clipped picture gives its clip figure back to the list.
    void UnClipSelBitmap();
    void DuplicateSelectionAsBezier(double dx, double dy);
    void ConvertSelectionToBezier();

    // --- clipboard (DocumentClipboard.cpp) ---
    // The selected figures go on the clipboard as the private figure block,
    // as a metafile and as a bitmap; nothing happens without a selection.
    void CopyToClipBoard();
    void CutToClipBoard();
    // The clipboard's figures (or else its metafile picture) join the drawing,
    // selected, as one insert step; a valid layer number puts the figures on
    // that layer, any other keeps the layers their records name.
    void PasteFromClipBoard(int layer);
    // The figures of a private figure block, pasted as PasteFromClipBoard
    // does; only whole records are pasted. Returns how many were.
    int PasteFigureBlock(std::span<const std::uint8_t> block, int layer);
    // The selected figures as a private figure block; empty without a selection.
    std::vector<std::uint8_t> SelectionFigureBlock() const;

    // --- pictures of the selection (DocumentSelectionPictures.cpp) ---
    // The selection's rectangle drawn at S pixels per millimetre: the size in
    // pixels (nearest(S × width) + 1 by nearest(S × height) + 1) and the
    // device offset that puts the selection at the top-left corner. None
    // without a selection or when the picture would not be drawable.
    struct TSelectionFrame {
        int Width = 0;
        int Height = 0;
        double Dx = 0;
        double Dy = 0;
    };
    std::optional<TSelectionFrame> SelectionFrame(double scale) const;
    // The selected figures as a metafile at S = 4.0 (its frame is the
    // selection's size in millimetres); empty without a selection.
    TMetafile SelectionAsMetaFile();
    // The selected figures on white at 80 dots per inch; a null image without
    // a selection or when the picture would be too large to hold (more than
    // 32 million pixels, some three times an A0 sheet).
    QImage SelectionAsBitmap();
    static constexpr double kSelectionBitmapScale = 80.0 / 25.4;

    // --- custom data ---
    // The bytes of the drawing's custom stream; none when absent.
    std::optional<QByteArray> GetCustomStream() const;
    // A size ≤ 0 removes the stream.
    void SetCustomStream(int size, const void* source);
    std::optional<QByteArray> GetFigureCustomStream(const TFigure* figure) const;
    void SetFigureCustomStream(TFigure* figure, int size, const void* source);

    // --- files (DrawingFileIO.cpp, BlockFile.cpp) ---
    // Builds the drawing and its ".pin" sidecar in memory and commits both
    // through temporary files; a failure is reported and changes nothing.
    bool SaveToFile(const QString& fileName);
    // Writes the drawing and its sidecar the same way without taking the
    // name, the modified flag or the history (a copy: autosave, recovery);
    // false with the message in `error`.
    bool WriteCopyTo(const QString& fileName, QString& error);
    // The page alone as a picture at this many pixels per millimetre: page
    // colour and the figures of visible layers (grayed ones gray), without
    // grid, guides or frame. A view's own drawing state comes back.
    QImage RenderPageImage(double pixelsPerMm);
    // One pass onto a canvas that is not the screen (a picture, a metafile,
    // a printer): the mapping is installed, the figures are drawn with their
    // layers' visibility and gray, and afterwards the engine is back with the
    // view (if any) and no region is measured in the pass's pixels. With a list only
    // those figures are drawn, in the list's order.
    void DrawPass(TCanvas& canvas, const TOutputMapping& mapping, const std::vector<TFigure*>* only = nullptr);
    // The mapping of an output pass: S pixels per millimetre, the device
    // offset (dx, dy) and no world offset.
    TOutputMapping OutputMapping(double scale, double dx = 0, double dy = 0) const;
    // All figures on the canvas with S = 4.0 × zoom and the device offset.
    void DrawToCanvas(TCanvas& canvas, double dx, double zoom, double dy);
    // --- export (DocumentExport.cpp) ---
    // The whole page as a metafile of nearest(4 × WorkWidth) × nearest(4 ×
    // WorkHeight) units drawn at four units per millimetre: an old-style
    // placeable metafile for a ".wmf" name, an enhanced one for any other.
    // A failure is reported (German message) and leaves any previous file.
    bool ExportAsWmf(const QString& fileName);
    // --- DXF exchange (DocumentDxf.cpp) ---
    // The DXF reader and writer sit in a library above the document and plug
    // in here; until they do, both commands say so and change nothing.
    using TDxfImporter = bool (*)(TDrawingDocument& drawing, const QString& fileName, bool layersFromFile,
                                  bool importPoints);
    using TDxfExporter = bool (*)(TDrawingDocument& drawing, const QString& fileName);
    static void SetDxfExchange(TDxfImporter importer, TDxfExporter exporter);
    // Reads a DXF file into figures (see the reader); false when nothing was imported.
    bool ImportDXF(const QString& fileName, bool layersFromFile, bool importPoints);
    // Writes the whole drawing as a DXF file; a failure leaves any previous file.
    bool ExportDXF(const QString& fileName);
    // The whole page as a Windows bitmap of nearest(4 × WorkWidth) ×
    // nearest(4 × WorkHeight) pixels; failures as with ExportAsWmf.
    bool SaveAsBitmap(const QString& fileName);
    // The page drawn into a bitmap at 0.4 pixels per millimetre, stretched
    // into the rectangle (x1, y1)–(x2, y2) of the canvas.
    void StretchToDC(TCanvas& canvas, int x1, int y1, int x2, int y2);

    // --- printing (DocumentPrint.cpp) on the current printer ---
    // The page on one sheet from its top-left corner, or, with AutoTilePrint
    // and a page larger than the paper plus the overlap, in tiles. False
    // after a German message when nothing or not everything was printed.
    bool PrintDrawing(const QString& title);
    // The page in tiles of paper height × width millimetres that overlap by 2 mm.
    bool PrintByTiling(const QString& title, double height, double width);
    // One sheet on a canvas: the figures with groups taken apart into their
    // members, those on hidden layers left out, grayed ones gray, each with
    // its extras; a transparent picture goes through a bitmap of what lies
    // below it. `sheet` is the canvas's area in device pixels.
    void PrintPage(TCanvas& canvas, const TOutputMapping& mapping, const QRect& sheet);
    // Job control for plug-ins: begin a document, print the page (on a new
    // sheet when asked), end or abort it. False after a German message.
    bool PrnStartJob(const QString& title);
    bool PrnDoJob(bool newPage);
    bool PrnEndJob();
    void PrnAbortJob();
    bool PrintJobActive() const;
    // Crop marks and the shared overlap bands on every sheet.
    bool PrintCropMarks() const { return FPrintCropMarks; }
    void SetPrintCropMarks(bool value) { FPrintCropMarks = value; }
    // Before every sheet of a print (from 1); setting cancel aborts the print.
    std::function<void(TDrawingDocument* sender, int sheet, int sheets, bool& cancel)> OnPrintProgress;
    // Parses into fresh layers and figures and swaps them in only when the
    // file is a drawing; a damaged file loads what could be read.
    bool LoadFromFile(const QString& fileName);
    // Writes the selection as a block file; false when nothing was written.
    bool MakeSelectionBlock(const QString& fileName);
    TFigure* InsertBlockwithFileName(int layer, const QString& fileName, double x, double y, TUndoStep undo);
    int CountBlock(const QString& name) const;
    void SetBlockInfo(TFigure* figure, const QString& text);

    // Rebuilds the selection list and its channels and tells about the
    // selection; a view repaints first.
    virtual void Refresh();
    // The selection's marks changed; a view redraws them.
    virtual void ReDrawSelection() { RefreshSelection(); }
    virtual void RedrawHandles() { SelectionChanged(); }
    // Frees every figure's device region (the mapping moved, not the figures).
    void FreeFigureRegions();

    // --- properties ---
    TColor DefaultPenColor() const { return FDefaults.PenColor; }
    void SetDefaultPenColor(TColor value);
    TColor DefaultBrushColor() const { return FDefaults.BrushColor; }
    void SetDefaultBrushColor(TColor value);
    int DefaultPenWidth() const { return FDefaults.PenWidth; }
    void SetDefaultPenWidth(int value);
    TPenStyle DefaultPenStyle() const { return FDefaults.PenStyle; }
    void SetDefaultPenStyle(TPenStyle value);
    TBrushStyle DefaultBrushStyle() const { return FDefaults.BrushStyle; }
    void SetDefaultBrushStyle(TBrushStyle value);
    TRowStyle DefaultRowStyle() const { return FDefaults.RowStyle; }
    void SetDefaultRowStyle(TRowStyle value);
    double DefaultTextHeight() const { return FDefaults.TextHeight; }
    void SetDefaultTextHeight(double value);
    double DefaultTextRatio() const { return FDefaultTextRatio; }
    void SetDefaultTextRatio(double value) { FDefaultTextRatio = value; }
    bool DefaultPLineClosed() const { return FDefaults.PLineClosed; }
    void SetDefaultPLineClosed(bool value);
    TArcStyle DefaultArcStyle() const { return FDefaults.ArcStyle; }
    void SetDefaultArcStyle(TArcStyle value);
    int MapScale() const override { return FMapScale; }
    TRulerSystem RulerSystem() const override { return FSurface.RulerSystem; }
    void SetMapScale(int value);
    TMapRescale RescaleToMap() const { return FRescaleToMap; }
    void SetRescaleToMap(TMapRescale value) { FRescaleToMap = value; }
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool value) { FAutoSelect = value; }
    const TFontSpec& Font() const { return FFont; }
    void SetFont(const TFontSpec& font) { FFont = font; }
    bool KeyCommands() const { return FKeyCommands; }
    void SetKeyCommands(bool value) { FKeyCommands = value; }
    // Reads false while OnCustomUndo is assigned.
    bool RecordUndo() const { return FRecordUndo && !OnCustomUndo; }
    void SetRecordUndo(bool value) { FRecordUndo = value; }
    int UndoCount() const { return FUndoCount; }
    void SetUndoCount(int value) { FUndoCount = value; }
    QString DefaultPictureFolder() const override { return FDefaultPictureFolder; }
    void SetDefaultPictureFolder(const QString& value) { FDefaultPictureFolder = value; }
    bool SaveWithPreview() const { return FSaveWithPreview; }
    void SetSaveWithPreview(bool value) { FSaveWithPreview = value; }
    TRulerMode RulerMode() const { return FRulerMode; }
    void SetRulerMode(TRulerMode value);
    bool ZoomRect() const { return FZoomRect; }
    void SetZoomRect(bool value) { FZoomRect = value; }
    bool RangeCheck() const { return FRangeCheck; }
    void SetRangeCheck(bool value);
    bool AutoTilePrint() const { return FAutoTilePrint; }
    void SetAutoTilePrint(bool value) { FAutoTilePrint = value; }
    bool FigureGuides() const { return FFigureGuides; }
    void SetFigureGuides(bool value);
    QString FileName;

    // --- events ---
    std::function<void(TDrawingDocument* sender)> OnSelectionChange;
    std::function<void(TDrawingDocument* sender, TInsertReason reason)> OnObjectInserted;
    std::function<void(TDrawingDocument* sender, TFigure* figure, TInsertState& insertState)> BeforeFigureInsert;
    std::function<void(TDrawingDocument* sender, TFigure* figure, double dx, double dy)> OnFigureMoved;
    std::function<void(TDrawingDocument* sender, TFigure* figure)> OnFigureModify;
    std::function<void(TDrawingDocument* sender, TFigure* figure)> OnFigureSelect;
    std::function<void(TDrawingDocument* sender, TFigure* figure, bool& canDelete)> OnBeforeDelete;
    std::function<void(TDrawingDocument* sender)> OnAfterDelete;
    std::function<void(TDrawingDocument* sender)> OnBeforeUndo;
    std::function<void(TDrawingDocument* sender)> OnAfterUndo;
    std::function<bool(TDrawingDocument* sender, TFigure* snapFigure, double& x, double& y)> OnSnapToFigure;
    std::function<void(TDrawingDocument* sender)> OnMapScaleChanged;
    std::function<void(TDrawingDocument* sender, const QString& customName, TFigureEngine& engine, TFigure* figure,
                       bool isGrayed, bool& drawed)>
        OnUserDraw;
    std::function<void(TDrawingDocument* sender, const QString& customName, TFigure* figure, double x, double y,
                       bool& test, bool& tested)>
        OnUserHitTest;
    // Set by a handler of OnUserHitTest that only hits figures within their
    // bounds: the drawing then keeps finding candidates through its index.
    bool UserHitTestsStayInBounds = false;
    std::function<void(TDrawingDocument* sender)> OnBeforeClear;
    std::function<void(TDrawingDocument* sender, TFaceList& faces)> OnCollectFaces;
    std::function<void(TDrawingDocument* sender, TFigure* figure, TFaceList& faces)> OnCollectFigureFaces;
    std::function<void(TDrawingDocument* sender, TFigure* figure)> OnObjectSaved;
    std::function<void(TDrawingDocument* sender, TFigure* figure)> OnFigureEdit;
    std::function<void(TDrawingDocument* sender, bool isRedo)> OnCustomUndo;
    std::function<void(TDrawingDocument* sender, TFigure* figure)> OnBeforeModify;
    std::function<void(TDrawingDocument* sender, TFigure* figure)> OnBeforeMove;
    std::function<void(TDrawingDocument* sender, double& dx, double& dy)> OnBeforeMoveAll;
    std::function<void(TDrawingDocument* sender, double dx, double dy)> OnAfterMoveAll;

protected:
    // Called first by UnDo and ReDo: the tools end what is in progress.
    virtual void BeforeHistoryStep() {}
    // --- what a view hears and adds (defaults: no view) ---
    // The figures' handles are made anew; a view maps them onto its surface
    // and draws the selection marks meanwhile.
    virtual void RefreshHandlesOf(const std::vector<TFigure*>& figures);
    // The selection's state changed (after every refresh of the selection list).
    virtual void PublishSelectionState() {}
    // A state channel of the document has a new value.
    virtual void PublishChannel(int channel, int value) {
        (void)channel;
        (void)value;
    }
    virtual void PublishChannelNumber(int channel, double value) {
        (void)channel;
        (void)value;
    }
    // Runs work while the view's canvas is installed in the engine (true
    // then): handles mapped meanwhile get their device positions.
    virtual void WithViewCanvas(const std::function<void(bool active)>& work) { work(false); }
    // A handle leaves the document.
    virtual void HandleRemoved(TModPoint* handle) { (void)handle; }
    // Filled shapes are hit through the regions their last paint left: a
    // view paints what it still owes first.
    virtual void BeforeHitTest() {}
    // Tells OnSelectionChange; a view keeps its picture meanwhile.
    virtual void NotifySelectionChange();
    // After an output pass the engine goes back to what it drew before.
    virtual void EngineBackToView() {}

private:
    friend class TDrawingFileAccess;
    // The view paints the document's figures and selection.
    friend class TVXDrawing;
    // While one lives, removed figures are kept alive (though out of the
    // drawing) so that loops and handlers never touch freed figures.
    class TBusyGuard {
    public:
        explicit TBusyGuard(TDrawingDocument& drawing) : FDrawing(drawing) { ++FDrawing.FBusy; }
        ~TBusyGuard();
        TBusyGuard(const TBusyGuard&) = delete;
        TBusyGuard& operator=(const TBusyGuard&) = delete;

    private:
        TDrawingDocument& FDrawing;
    };

    // While one lives, the document's engine draws an output pass; at its
    // end, whatever happened, the engine goes back to the canvas it had and
    // to the view, and no figure keeps a region measured in the pass's pixels.
    class TOutputPassScope {
    public:
        explicit TOutputPassScope(TDrawingDocument& drawing)
            : FDrawing(drawing), FCanvas(drawing.DocumentEngine().Canvas()) {}
        ~TOutputPassScope();
        TOutputPassScope(const TOutputPassScope&) = delete;
        TOutputPassScope& operator=(const TOutputPassScope&) = delete;

    private:
        TDrawingDocument& FDrawing;
        TCanvas* FCanvas;
    };

    template <typename TEvent, typename... TArgs> void Fire(const TEvent& event, TArgs&&... args) {
        if (!event) return;
        TBusyGuard guard(*this);
        event(std::forward<TArgs>(args)...);
    }

    // A modify step for the selected figures the test accepts (hidden layers
    // left out), then the change on each; nothing when none is accepted.
    void ChangeSelectedOfClass(const std::function<bool(const TFigure*)>& accepts,
                               const std::function<void(TFigure*)>& change);
    // --- undo building blocks (DocumentUndo.cpp) ---
    // A new step, or none while nothing is recorded.
    std::unique_ptr<TUndoAction> BeginUndoStep(TUndoKind kind) const;
    // The step, marked to be recorded even when it ends up without a figure.
    static std::unique_ptr<TUndoAction> KeptStep(std::unique_ptr<TUndoAction> step);
    // The step holds the figure: its FUndoRefs go up (insert, delete and
    // replace steps; Extra for the replaced figures of a replace step).
    static void StepHold(TUndoAction& step, TFigure* figure);
    static void StepHoldExtra(TUndoAction& step, TFigure* figure);
    // Takes a figure out of the drawing for good or for undo: deselected,
    // marked deleted, its index kept in FUndoIndex and its joins (both ways)
    // noted in the step. With a step the figure is held by it (kept alive out
    // of the drawing); without one it is freed.
    void RemoveForUndo(TFigure* figure, TUndoAction* step);
    // Appends a figure the operation made, without events (the caller fires
    // what the operation fires); it takes a name of its own (NameNewFigure).
    TFigure* AppendFigure(std::unique_ptr<TFigure> figure, bool select);
    // The steps let go of the figures; those out of the drawing that no step
    // holds any more are freed.
    void ReleaseHeld(std::span<TFigure* const> figures);
    // Empties the step's figure lists into one.
    static std::vector<TFigure*> StepFigures(TUndoAction& step);
    // Drops the oldest steps (chained ones together) while the history holds
    // more than UndoCount; not while FKeepHistory is set.
    void TrimUndoHistory();
    // Lets go of everything a step holds.
    void DiscardStep(TUndoAction& step);
    void UndoStep(TUndoAction& step);
    void RedoStep(TUndoAction& step);
    // Reads a stored record into the figure in place (the figure keeps its
    // identity; a group refills its members).
    void ReloadFigure(TFigure* figure, const std::vector<std::uint8_t>& record, const std::vector<bool>& changed);
    // Takes a figure out of the list; its joins (both ways) are noted first.
    std::unique_ptr<TFigure> Unlist(TFigure* figure, std::vector<TUndoJoin>* joins);
    // Puts a taken figure into the list at index (appended when out of range).
    TFigure* Relist(std::unique_ptr<TFigure> figure, int index, bool select);
    // A figure a step holds moves from FHeld back into the list.
    TFigure* RelistHeld(TFigure* figure, int index, bool select);
    // A taken figure is kept while steps hold it, else freed.
    void HoldOrDispose(std::unique_ptr<TFigure> figure);
    void RestoreJoins(TUndoAction& step);
    // The members leave the drawing for the held group, which comes back at
    // its former index, selected.
    void Regroup(TFigureGrp& group, std::span<TFigure* const> members, TUndoAction& step);
    // Clip and unclip steps: picture k of the step takes its clip figure out
    // of the list, or gives it back (at `index`, appended when negative).
    void ClipStepPut(TUndoAction& step);
    void ClipStepTake(TUndoAction& step, bool atFormerIndex);
    // The step (none while nothing records) holds its pictures and clip
    // figures and joins the history; the drawing is repainted.
    void FinishPictureStep(std::unique_ptr<TUndoAction> step);
    // A figure freed while a step still needs the figure it clips keeps that one.
    void KeepClipFigureAlive(TFigure* figure);
    void MoveFigureTo(TFigure* figure, int index);
    // Moves the figures (the caller records the step), firing OnFigureMoved
    // for each; lines bound to moving figures do not move their ends twice.
    void MoveFiguresBy(const std::vector<TFigure*>& figures, double dx, double dy);
    // The selected figures (list order) that may be edited: not on a hidden layer.
    std::vector<TFigure*> EditableSelection() const;
    std::unique_ptr<TUndoAction> ModifyStepFor(const std::vector<TFigure*>& figures);
    // A modify step for the editable selection, when there is one.
    void RecordSelectionModify();
    // Applies a font change to the selected figures; false when none took it.
    bool ModifySelectionFont(int kind, const QString& text, bool flag, int value, double size);
    // The editable selected figures a font change applies to: texts and groups holding texts.
    std::vector<TFigure*> SelectedTextHolders() const;
    // Gives a figure an operation adds (a copy, an offset, a piece) and its
    // group members names no other figure of the drawing has, ignoring case.
    void NameNewFigure(TFigure& figure);
    // The names inside the drawing's groups, gathered unless still current.
    void GatherMemberNames();
    // Pastes the whole records of a figure block into the step; returns how many.
    int PasteRecords(std::span<const std::uint8_t> block, int layer, TUndoAction* step);
    // A metafile picture on the clipboard joins the drawing at (0, 0) on the base layer.
    int PasteMetafilePicture(const QByteArray& bytes, TUndoAction* step);
    // The end of every paste: the step is recorded when it holds figures.
    void FinishPaste(std::unique_ptr<TUndoAction> step, int pasted);
    // Clones of the selection; with the step they are held by it.
    void AppendCopies(const std::vector<TFigure*>& sources, TUndoAction* step,
                      const std::function<void(TFigure&)>& place);

    // A figure of an imported metafile through the creation operations, selected.
    TFigure* MakeImportedFigure(int layer, const TImportedFigure& figure);
    // The metafile picture's pop-up item: its content as figures on the active layer.
    static void ImportMetafilePicture(TWMFObject& picture);

    void RegisterDocumentClasses();
    void CountSelection();
    // The figures whose selected flag is set, in figure-list order.
    std::vector<TFigure*> SelectedFigures() const;
    std::vector<TFigure*> FiguresOnLayer(const TLayer* layer) const;
    // True when the figure is still part of the drawing; cheap while nothing
    // was removed since `removals` was read.
    bool StillOwned(const TFigure* figure, std::uint64_t removals) const;
    // Takes a figure out of the drawing: deselected, out of the selection, its
    // joins and the joins to it released. Returns the owner.
    std::unique_ptr<TFigure> TakeFigure(TFigure* figure);
    // The only ways figures enter and leave FFigures (FListed follows them).
    void ListInsert(int index, std::unique_ptr<TFigure> figure);
    std::unique_ptr<TFigure> ListTake(int index);
    // Frees a taken figure now, or when the outermost busy guard ends.
    void DisposeFigure(std::unique_ptr<TFigure> figure);
    bool ValidLayer(int index) const { return index >= 0 && index < LayerCount(); }
    // Destroys layer `index` (its figures must be gone or moved) and keeps the
    // active layer on the same layer object where it survives.
    void RemoveLayerAt(int index);
    void KeepLayerCopiesCurrent();
    // Applies a change-attribute kind to the selection, or stores the default.
    void ModifyAttribute(int kind, int value, const std::function<void()>& storeDefault, int channel,
                         int channelValue);
    void DrawFigure(TFigure& figure, TFigureEngine& engine, bool grayed);
    // Printing building blocks (DocumentPrint.cpp).
    bool PrintSheets(const QString& title, const PrintLayout::TTileGrid& grid);
    void PrintSheet(TPrintJob& job, const PrintLayout::TTileGrid& grid, const PrintLayout::TTile& tile);
    void PrintThroughBitmap(TCanvas& canvas, const TOutputMapping& mapping, const QRect& sheet,
                            const std::vector<TFigure*>& below, TFigure& picture);
    bool ReportPrintFailure(const QString& title, const QString& reason) const;

    TSurfaceSettings FSurface;
    std::unique_ptr<TVXDrawEngine> FEngine;
    int FActiveLayer = 0;
    bool FUpdated = false;
    std::vector<std::unique_ptr<TLayer>> FLayers;
    // Declared before the figures: figures hand their handles back when destroyed.
    THandleList FModPoints;
    std::vector<std::unique_ptr<TFigure>> FFigures;
    // The figures FFigures holds: whether a figure is still in the drawing is
    // asked for every figure of large selections, and handlers may have
    // removed (and freed) any of them, so only the address is compared.
    std::unordered_set<const TFigure*> FListed;
    mutable TFigureNameIndex FNames;
    TFigureHitIndex FHitIndex;
    // Grows whenever figures enter, leave or change places in the list.
    std::uint64_t FListVersion = 0;
    std::vector<std::unique_ptr<TFigure>> FGraveyard;
    // Figures replaced by others while nothing records them (a circle scaled
    // unevenly becomes an ellipse): out of the drawing, freed with the drawing.
    std::vector<std::unique_ptr<TFigure>> FReplaced;
    std::vector<TFigure*> FSelection;
    // A refresh was skipped (painting locked or suspended): FSelection and the
    // selection channels may lag behind the figures' selected flags.
    bool FSelectionStale = false;
    bool FHasSelection = false;
    std::vector<std::unique_ptr<TPattern>> FPatterns;
    std::unique_ptr<TMemoryStream> FDrawingStream;
    TSelectionCounts FSelectionCounts;
    int FSelectCounter = 0;
    std::uint64_t FRemovals = 0;
    int FBusy = 0;
    // The names of the figures inside groups while an operation names new
    // groups; kept until the outermost busy guard ends or the list changes.
    struct TMemberNames {
        QSet<TNoCaseKey> Names;
        std::uint64_t ListVersion = 0;
        std::uint64_t Removals = 0;
    };
    std::optional<TMemberNames> FMemberNames;
    TFaceList FFaces;
    QString FStatusText;
    QString FSelectedClassName;
    QString FUserFigureName;
    bool FLastPressShift = false;

    TFigureDefaults FDefaults;
    double FDefaultTextRatio = 0.0;
    int FMapScale = 50;
    TMapRescale FRescaleToMap = TMapRescale::rsNever;
    bool FAutoSelect = true;
    TFontSpec FFont;
    bool FKeyCommands = true;
    bool FRecordUndo = true;
    int FUndoCount = 24;
    // Newest step first; FUndoPos of them are undone.
    TUndoList FUndoList;
    int FUndoPos = 0;
    // Set while an operation records several steps that join the history as one.
    bool FKeepHistory = false;
    // Figures out of the drawing kept alive for the steps that hold them.
    std::unordered_map<TFigure*, std::unique_ptr<TFigure>> FHeld;
    QString FDefaultPictureFolder;
    bool FSaveWithPreview = true;
    TRulerMode FRulerMode = TRulerMode::rmPage;
    bool FZoomRect = false;
    bool FRangeCheck = false;
    bool FAutoTilePrint = true;
    bool FFigureGuides = true;
    bool FPrintCropMarks = false;
    std::unique_ptr<TPrintJob> FPrintJob;
};
