#pragma once
// A canvas that records what is drawn on it as old-style (16-bit) metafile
// records. Pens, brushes and fonts become objects of the file's object table
// (created when first needed, deleted once neither the device context nor a
// saved state selects them); modes become state records written just before
// the drawing record that needs them.
//
// The old format knows no world transform, no paths, no Bézier curves, no
// clip regions and no alpha, so the recorder works them out itself:
// coordinates go through the world transform before they are written;
// shapes the transform turns, and the contents of paths, become polygons and
// polylines (their outlines taken from a reference canvas that follows the
// same state); a clip region becomes the rectangle around it less the
// rectangles outside it, set inside a saved state of its own so that a later
// clip can replace it; a picture with see-through pixels is drawn through
// such a clip that leaves them out. Coordinates beyond the 16-bit range are cut off at it
// (lines and polygons are clipped there; text starting outside is dropped;
// pictures keep the part that a 16-bit width holds around the window).
// Text is written in the Windows-1252 code page ('?' for characters it lacks),
// upright when the transform mirrors.

#include "metafile/WmfBuilder.h"
#include "platform/QtCanvas.h"

#include <QImage>
#include <QPolygonF>
#include <QRegion>
#include <QTransform>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TWmfRecorder : public TStatefulCanvas {
public:
    // A picture of width × height logical units: the window the records are
    // drawn in (each at most 32767).
    TWmfRecorder(int width, int height);
    ~TWmfRecorder() override;

    // Ends the recording: the placeable file whose box is `box` in units of
    // 1/unitsPerInch inch. The recorder takes no further drawing afterwards.
    std::vector<std::uint8_t> Finish(const QRect& box, std::uint16_t unitsPerInch);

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
    // A pen as the file holds it: style, width in logical units, colour.
    struct TFilePen {
        std::uint16_t Style = 0;
        int Width = 0;
        TColor Color = 0;
        bool operator==(const TFilePen&) const = default;
    };
    // What the records so far have put into the playing device context;
    // empty fields are not known yet.
    struct TDcState {
        std::optional<std::uint16_t> PenSlot, BrushSlot, FontSlot;
        std::optional<TFilePen> Pen;
        std::optional<TBrushSpec> Brush;
        std::optional<TFontSpec> Font;
        std::optional<TPenMode> Mode;
        std::optional<bool> Transparent;
        std::optional<TColor> Background, TextColor;
        std::optional<std::uint16_t> PolyFill;
        std::optional<QPoint> Position;
    };
    // A saved device context: the caller's (with its canvas state) or one the
    // recorder saved itself around a clip region.
    struct TSaved {
        TState State;
        TDcState Dc;
        bool ForClip = false;
    };
    enum class TShapeKind { Open, Closed };

    bool Active() const { return !FFinished; }
    QTransform World() const;
    bool Axial() const;
    double LengthScale() const;
    bool InRange(const QPointF& p) const;

    void SyncPen();
    void SyncBrush();
    void SyncFont(const TFontSpec& font);
    void SyncModes();
    void SyncPolyFill(std::uint16_t mode);
    void SyncForDrawing();
    void SelectSlot(std::optional<std::uint16_t>& current, std::uint16_t slot);
    void CollectObjects();

    void EmitPolyline(const QPolygonF& device);
    void EmitPolygon(const QPolygonF& device);
    void EmitPolyPolygon(const std::vector<QPolygonF>& device);
    void EmitPath(const QPainterPath& device, TShapeKind kind);
    // The outline a shape drawn on the reference canvas has, in device units.
    QPainterPath ShapePath(const std::function<void(TCanvas&)>& draw);
    void Box(std::uint16_t function, int left, int top, int right, int bottom,
             const std::function<void(TCanvas&)>& draw);
    void ArcShape(std::uint16_t function, int left, int top, int right, int bottom, int xStart, int yStart,
                  int xEnd, int yEnd, const std::function<void(TCanvas&)>& draw, TShapeKind kind);
    void DrawPath(bool stroke, bool fill);
    void TextRun(QPointF anchor, const QString& text, const std::vector<double>& offsets, const TFontSpec& font,
                 double angle);
    void Bitmap(const TDeviceRect& dest, const QImage& image);
    void StretchDib(const QRect& dest, const QImage& image, std::uint32_t rop);
    void ClipTo(QRegion inside);
    void OpenClipState();
    void DropClipState();
    void PopSaved();

    Wmf::TWmfBuilder FBuilder;
    int FWidth = 1;
    int FHeight = 1;
    bool FFinished = false;
    TDcState FDc;
    std::vector<TSaved> FSaved;
    // Objects created and not yet deleted.
    std::vector<std::uint16_t> FLiveObjects;
    // Follows the state and the open path for metrics and outlines.
    QImage FReferenceImage;
    std::unique_ptr<TQtCanvas> FReference;
    bool FPathOpen = false;
};
