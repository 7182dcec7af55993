#pragma once
// A canvas that records everything drawn on it as enhanced-metafile records:
// pens, brushes and fonts become objects in the metafile's object table
// (created when first needed, deleted once nothing selects them and no saved
// state refers to them), modes and the world transform become state records
// written just before the drawing record that needs them, and the header's
// bounds are those of what was drawn. Text extents and metrics, and the
// regions of closed paths, come from a reference canvas that follows the
// same state.

#include "metafile/EmfBuilder.h"
#include "metafile/Metafile.h"
#include "platform/QtCanvas.h"

#include <QImage>
#include <memory>
#include <optional>
#include <vector>

class TMetafileRecorder : public TStatefulCanvas {
public:
    // A picture of width × height pixels of a reference device with the
    // given resolution.
    TMetafileRecorder(int width, int height, double dotsPerInch = 96.0, const QString& description = {});
    ~TMetafileRecorder() override;

    // Ends the recording and returns the picture; the recorder takes no
    // further drawing afterwards.
    TMetafile Finish();
    // The header and the records so far, finished into the bytes of a file.
    std::vector<std::uint8_t> FinishBytes();
    // The header's bounds cover the whole picture, (0, 0) to (width − 1,
    // height − 1), instead of what was drawn: a page keeps its size and its
    // empty margins in every program.
    void SetWholePictureBounds(bool whole) { FWholePicture = whole; }

    void SetFont(const TFontSpec& font) override;
    void SetTextCharacterExtra(int pixels) override;

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Polyline(std::span<const QPoint> points) override;
    void Polygon(std::span<const QPoint> points, TPolyFillMode mode = TPolyFillMode::Alternate) override;
    void PolyBezier(std::span<const QPoint> points) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) override;
    void Chord(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) override;
    void Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) override;
    void FillRect(const TDeviceRect& rect, const TBrushSpec& brush) override;
    void TextOut(int x, int y, const QString& text) override;
    QSize TextExtent(const QString& text) override;
    TTextMetrics TextMetrics() override;

    void BeginPath() override;
    void EndPath() override;
    void AbortPath() override;
    void StrokePath() override;
    void FillPath() override;
    void StrokeAndFillPath() override;
    TDeviceRegion PathToRegion() override;

    void SelectClipRegion(const TDeviceRegion* region) override;
    void IntersectClipRect(const TDeviceRect& rect) override;

    void SetWorldTransform(const TXForm& xform) override;
    void ResetWorldTransform() override;

    void DrawBitmap(int x, int y, const QImage& image) override;
    void StretchBitmap(const TDeviceRect& dest, const QImage& image) override;

    void SaveState() override;
    void RestoreState() override;

private:
    // What the records so far have put into the playing device context;
    // empty fields are not known yet (a player may start from any state).
    struct TDcState {
        std::optional<std::uint32_t> PenObject, BrushObject, FontObject;
        std::optional<TPenSpec> Pen;
        std::optional<TBrushSpec> Brush;
        std::optional<TFontSpec> Font;
        std::optional<TPenMode> Mode;
        std::optional<bool> Transparent;
        std::optional<TColor> Background, TextColor;
        std::optional<std::uint32_t> PolyFill;
        std::optional<TXForm> World;
    };

    bool Active() const { return !FFinished; }
    void SyncPen();
    void SyncBrush();
    void SyncFont();
    void SyncModes();
    void SyncWorld();
    void SyncForDrawing();
    void FlushMove();
    void SelectObject(std::optional<std::uint32_t>& slot, std::uint32_t object);
    void CollectObjects();
    QRect DeviceBounds(const QRectF& logical, bool withPen) const;
    void AddBounds(const QRect& device);
    Emf::TRect32 RecordBounds(const QRectF& logical, bool withPen);
    void BoxRecord(std::uint32_t type, int left, int top, int right, int bottom);
    void ArcRecord(std::uint32_t type, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
                   int yEnd);
    void PathRecord(std::uint32_t type, bool stroke, bool fill);
    void Bitmap(const TDeviceRect& dest, const QImage& image);

    Emf::TEmfBuilder FBuilder;
    Emf::THeaderFields FFields;
    Emf::TBoundsAccumulator FBounds;
    int FWidth = 0;
    int FHeight = 0;
    bool FFinished = false;
    bool FWholePicture = false;
    TDcState FDc;
    std::vector<std::pair<TState, TDcState>> FSaved;
    // Objects created and not yet deleted.
    std::vector<std::uint32_t> FLiveObjects;
    // Follows the state and the open path for metrics and path regions.
    QImage FReferenceImage;
    std::unique_ptr<TQtCanvas> FReference;
    bool FPathOpen = false;
    bool FMovePending = false;
    QRect FPathBounds; // device pixels reached by the open path's shapes
};
