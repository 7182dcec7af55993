/*
 * Builds three sample drawings into a given TVXDrawing: a floor plan, a flange in view and
 * section, and a sheet with a raster picture, a metafile, a rich-text box and two plots. Each
 * builder first sets the work area, then creates its layers with NewLayer and keeps the returned
 * indices, which every later call uses to place a figure. Simple figures come from the drawing's
 * creation calls; Name turns the returned handle back into a figure and sets a fixed name on it.
 * Picture, text-box and plot figures are built as objects and handed to AddFigure without an undo
 * step.
 */
#pragma once
// The sample drawings of samples/, built through the document's creation
// operations. SampleDrawingsTest writes them when KELDRA_WRITE_SAMPLES names
// the samples folder, and otherwise checks that the stored ones match.

#include "document/VXDrawing.h"
#include "metafile/MetafileRecorder.h"
#include "model/figures/FigureClass.h"
#include "model/pictures/BMPObject.h"
#include "model/pictures/MathGraph.h"
#include "model/pictures/RichText.h"
#include "model/pictures/WMFObject.h"

#include <QImage>
#include <string_view>

#include <cmath>
#include <numbers>
#include <vector>

namespace Samples {


// Gives the figure a handle points to a fixed name, so the samples are the
// same on every run.
inline void Name(std::intptr_t handle, const QString& name) {
    // The integer is cast straight back to a figure pointer, so only handles returned by the
    // drawing's creation calls may be passed here.
    reinterpret_cast<TFigure*>(handle)->FName = name;
}

// A flat with three rooms: walls as polylines, doors as arcs with their leaf,
// dimension lines with arrows, room names as text; one layer each.
inline void BuildFloorPlan(TVXDrawing& d) {
    // The width is set before the height: 297 by 210.
    d.SetWorkWidth(297);
    d.SetWorkHeight(210);
    const int walls = d.NewLayer(QStringLiteral("Wände"));
    const int doors = d.NewLayer(QStringLiteral("Türen"));
    const int dims = d.NewLayer(QStringLiteral("Maße"));
    const int names = d.NewLayer(QStringLiteral("Raumnamen"));
    constexpr TColor kBlack = 0x000000;
    constexpr TColor kBrown = 0x2A2AA5;
    constexpr TColor kBlue = 0xC00000;
    constexpr TColor kGreen = 0x008000;
    // Outer wall, closed, and the inner walls.
    const std::vector<TDoublePoint> outer{DoublePoint(40, 30), DoublePoint(250, 30), DoublePoint(250, 170),
                                          DoublePoint(40, 170)};
    Name(d.PolyLine(walls, outer, 3, 0, kBlack, 0, 1, 0, true, false), QStringLiteral("Wand 1"));
    // The inner wall at x = 140 stops at y 90 and starts again at 110. That leaves a 20-long
    // opening, which door 1 spans with a leaf from (140, 90) to (160, 90).
    Name(d.PolyLine(walls, std::vector<TDoublePoint>{DoublePoint(140, 30), DoublePoint(140, 90)}, 2, 0,
                    kBlack, 0, 1, 0, false, false),
         QStringLiteral("Wand 2"));
    Name(d.PolyLine(walls, std::vector<TDoublePoint>{DoublePoint(140, 110), DoublePoint(140, 170)}, 2, 0,
                    kBlack, 0, 1, 0, false, false),
         QStringLiteral("Wand 3"));
    Name(d.PolyLine(walls, std::vector<TDoublePoint>{DoublePoint(140, 100), DoublePoint(200, 100)}, 2, 0,
                    kBlack, 0, 1, 0, false, false),
         QStringLiteral("Wand 4"));
    Name(d.PolyLine(walls, std::vector<TDoublePoint>{DoublePoint(200, 120), DoublePoint(200, 170)}, 2, 0,
                    kBlack, 0, 1, 0, false, false),
         QStringLiteral("Wand 5"));
    // Doors: leaf and swing.
    Name(d.Line(doors, 140, 90, 160, 90, 1, 0, kBrown, 0, false), QStringLiteral("Linie 1"));
    // The arc has radius 20 around the hinge (140, 90), the same length as the leaf drawn from
    // that point. Its angles run in radians from 0 to pi/2, a quarter circle.
    Name(d.Arc(doors, 140, 90, 20, 0, std::numbers::pi / 2, 1, 0, kBrown, 1, 0, 0, false), QStringLiteral("Bogen 1"));
    Name(d.Line(doors, 200, 120, 220, 120, 1, 0, kBrown, 0, false), QStringLiteral("Linie 2"));
    // Door 2 hinges at (200, 120), where wall 5 begins, and swings over -pi/2 to 0. Door 3 sits on
    // the outer wall at (70, 170) and swings over pi to 3pi/2.
    Name(d.Arc(doors, 200, 120, 20, -std::numbers::pi / 2, 0, 1, 0, kBrown, 1, 0, 0, false), QStringLiteral("Bogen 2"));
    Name(d.Line(doors, 70, 170, 70, 150, 1, 0, kBrown, 0, false), QStringLiteral("Linie 3"));
    Name(d.Arc(doors, 70, 170, 20, std::numbers::pi, 3 * std::numbers::pi / 2, 1, 0, kBrown, 1, 0, 0, false),
         QStringLiteral("Bogen 3"));
    // Dimensions.
    constexpr int kBothArrows = static_cast<int>(TRowStyle::rsBothSolid);
    // The dimensions agree at 20 units per metre: 250 - 40 = 210 for 10,50 m, 170 - 30 = 140 for
    // 7,00 m, and 200 - 140 = 60 for 3,00 m.
    Name(d.Line(dims, 40, 20, 250, 20, 1, 0, kBlue, kBothArrows, false), QStringLiteral("Linie 4"));
    Name(d.TextOut(dims, 135, 13, 0, 4, 0, QStringLiteral("10,50 m"), QStringLiteral("Arial"), 0, kBlue,
                   false),
         QStringLiteral("Text 1"));
    Name(d.Line(dims, 260, 30, 260, 170, 1, 0, kBlue, kBothArrows, false), QStringLiteral("Linie 5"));
    Name(
        d.TextOut(dims, 263, 95, 0, 4, 0, QStringLiteral("7,00 m"), QStringLiteral("Arial"), 0, kBlue, false),
        QStringLiteral("Text 2"));
    Name(d.Line(dims, 140, 180, 200, 180, 1, 0, kBlue, kBothArrows, false), QStringLiteral("Linie 6"));
    Name(d.TextOut(dims, 162, 182, 0, 4, 0, QStringLiteral("3,00 m"), QStringLiteral("Arial"), 0, kBlue,
                   false),
         QStringLiteral("Text 3"));
    // Room names.
    Name(d.TextOut(names, 75, 95, 0, 6, 0, QStringLiteral("Wohnzimmer"), QStringLiteral("Arial"), 0, kGreen,
                   false),
         QStringLiteral("Text 4"));
    Name(d.TextOut(names, 180, 60, 0, 6, 0, QStringLiteral("Küche"), QStringLiteral("Arial"), 0, kGreen,
                   false),
         QStringLiteral("Text 5"));
    Name(
        d.TextOut(names, 158, 130, 0, 5, 0, QStringLiteral("Bad"), QStringLiteral("Arial"), 0, kGreen, false),
        QStringLiteral("Text 6"));
    Name(d.TextOut(names, 215, 150, 0, 5, 0, QStringLiteral("Flur"), QStringLiteral("Arial"), 0, kGreen,
                   false),
         QStringLiteral("Text 7"));
}

// A flange in front view and section: circles for the rim, the bore and the
// bolt holes, arcs for the hub fillets, rectangles for the section, text.
inline void BuildFlange(TVXDrawing& d) {
    d.SetWorkWidth(210);
    d.SetWorkHeight(148);
    const int contour = d.NewLayer(QStringLiteral("Kontur"));
    const int axes = d.NewLayer(QStringLiteral("Mittellinien"));
    const int labels = d.NewLayer(QStringLiteral("Beschriftung"));
    constexpr TColor kBlack = 0x000000;
    constexpr TColor kRed = 0x0000C0;
    constexpr TColor kGray = 0x808080;
    // Every figure in the front view is placed relative to this centre.
    constexpr double cx = 65;
    constexpr double cy = 74;
    // Front view.
    Name(d.DrawCircle(contour, cx, cy, 45, 2, 0, kBlack, 1, 0, false), QStringLiteral("Kreis 1"));
    Name(d.DrawCircle(contour, cx, cy, 15, 2, 0, kBlack, 1, 0, false), QStringLiteral("Kreis 2"));
    Name(d.DrawCircle(axes, cx, cy, 32, 1, 3, kRed, 1, 0, false), QStringLiteral("Kreis 3"));
    // There are six holes, spaced pi/3 apart on the circle of radius 32. For example, i = 0 lands
    // at (97, 74) and i = 3 at (33, 74). A hole radius of 4.5 matches the "6 × Ø 9" in the label.
    for (int i = 0; i < 6; ++i) {
        const double a = i * std::numbers::pi / 3;
        Name(d.DrawCircle(contour, cx + 32 * std::cos(a), cy + 32 * std::sin(a), 4.5, 1, 0, kBlack, 1, 0,
                          false),
             QStringLiteral("Bohrung %1").arg(i + 1));
    }
    // The two fillet arcs of radius 22 run from pi/6 to 5pi/6 and from 7pi/6 to 11pi/6. They stay
    // clear of the horizontal axis.
    Name(d.Arc(contour, cx, cy, 22, std::numbers::pi / 6, 5 * std::numbers::pi / 6, 1, 0, kGray, 1, 0, 0, false),
         QStringLiteral("Bogen 1"));
    Name(d.Arc(contour, cx, cy, 22, 7 * std::numbers::pi / 6, 11 * std::numbers::pi / 6, 1, 0, kGray, 1, 0, 0, false),
         QStringLiteral("Bogen 2"));
    // The centre lines reach 52 from the centre, 7 beyond the rim's radius of 45.
    Name(d.Line(axes, cx - 52, cy, cx + 52, cy, 1, 3, kRed, 0, false), QStringLiteral("Linie 1"));
    Name(d.Line(axes, cx, cy - 52, cx, cy + 52, 1, 3, kRed, 0, false), QStringLiteral("Linie 2"));
    // Section: the plate and the hub.
    Name(d.Rectangle(contour, 140, 29, 152, 119, 2, 0, kBlack, 5, kGray, false),
         QStringLiteral("Rechteck 1"));
    Name(d.Rectangle(contour, 152, 52, 172, 96, 2, 0, kBlack, 5, kGray, false), QStringLiteral("Rechteck 2"));
    // The radius-4 arcs sit at the hub's corners, at y 52 - 4 = 48 and y 96 + 4 = 100.
    Name(d.Arc(contour, 156, 48, 4, std::numbers::pi / 2, std::numbers::pi, 1, 0, kBlack, 1, 0, 0, false), QStringLiteral("Bogen 3"));
    Name(d.Arc(contour, 156, 100, 4, std::numbers::pi, 3 * std::numbers::pi / 2, 1, 0, kBlack, 1, 0, 0, false),
         QStringLiteral("Bogen 4"));
    Name(d.Line(axes, 132, cy, 180, cy, 1, 3, kRed, 0, false), QStringLiteral("Linie 3"));
    // Labels.
    Name(d.TextOut(labels, 20, 128, 0, 6, 0, QStringLiteral("Flansch DN 30 – 6 × Ø 9"),
                   QStringLiteral("Arial"), 0, kBlack, false),
         QStringLiteral("Text 1"));
    Name(d.TextOut(labels, 140, 128, 0, 5, 0, QStringLiteral("Schnitt A–A"), QStringLiteral("Arial"), 0,
                   kBlack, false),
         QStringLiteral("Text 2"));
    Name(d.TextOut(labels, 150, 10, 0, 4, 0, QStringLiteral("Werkstoff: S235"), QStringLiteral("Arial"), 0,
                   kGray, false),
         QStringLiteral("Text 3"));
}

// A data sheet with foreign content: a raster picture, a metafile picture, a
// rich-text box and two function plots.
inline void BuildPictures(TVXDrawing& d) {
    d.SetWorkWidth(210);
    d.SetWorkHeight(148);
    const int pictures = d.NewLayer(QStringLiteral("Bilder"));
    const int texts = d.NewLayer(QStringLiteral("Texte"));
    const int plots = d.NewLayer(QStringLiteral("Kurven"));
    // Sets the name before AddFigure, because the unique_ptr is moved away after that.
    const auto add = [&d](std::unique_ptr<TFigure> figure, const QString& name) {
        figure->FName = name;
        d.AddFigure(std::move(figure), false, TInsertReason::irCreate, kNoUndoStep);
    };

    // A colour wheel of 240 × 160 pixels at 180 dots per inch.
    QImage wheel(240, 160, QImage::Format_RGB888);
    for (int y = 0; y < wheel.height(); ++y)
        for (int x = 0; x < wheel.width(); ++x) {
            // The hue comes from the angle around (120, 80): atan2's -pi maps to 0 and 0 maps to
            // 179. Saturation grows with the distance r and reaches 255 at r = 70, so r = 35 gives
            // 127. Beyond 70 the wheel gets a pale background.
            const double angle = std::atan2(y - 80.0, x - 120.0);
            const int hue = static_cast<int>((angle + std::numbers::pi) / (2 * std::numbers::pi) * 359);
            const double r = std::hypot(x - 120.0, y - 80.0);
            wheel.setPixelColor(x, y, r < 70 ? QColor::fromHsv(hue, static_cast<int>(255 * r / 70), 255)
                                             : QColor(235, 240, 250));
        }
    add(TBMPObject::CreateFromBitmap(wheel, &d, true, d.LayerAt(pictures), 12, 100), QStringLiteral("Bild 1"));

    // A metafile picture of a bracket: outline, bore and a label.
    TMetafileRecorder recorder(400, 240, 192, QStringLiteral("Winkel"));
    recorder.SetPen({0x000000, 3, TPenStyle::psSolid});
    recorder.SetBrush({0xC0E0F0, TBrushStyle::bsSolid});
    // The six points trace an L-shaped outline, filled with the brush set just before.
    const std::vector<QPoint> outline{{20, 20}, {120, 20}, {120, 160}, {380, 160}, {380, 220}, {20, 220}};
    recorder.Polygon(outline);
    // The brush is switched to white before the two ellipses, so the bores are filled white over
    // the polygon.
    recorder.SetBrush({0xFFFFFF, TBrushStyle::bsSolid});
    recorder.Ellipse(45, 60, 95, 110);
    recorder.Ellipse(300, 170, 340, 210);
    TFontSpec font = recorder.Font();
    font.Name = QStringLiteral("Arial");
    font.Height = -24;
    recorder.SetFont(font);
    // A transparent background keeps the label from painting a box over the outline.
    recorder.SetBackgroundTransparent(true);
    recorder.TextOut(150, 120, QStringLiteral("Winkel 40 × 60"));
    add(TWMFObject::CreateFromMetafile(recorder.Finish(), &d, true, d.LayerAt(pictures), 110, 108),
        QStringLiteral("Metafile 1"));

    // A rich-text box with a heading, bold and coloured words and a list.
    std::unique_ptr<TFigure> rubber = CreateRubber(TRichText::StaticClass(), 12, 26);
    rubber->RubberClick(2, 100, 70);
    std::unique_ptr<TFigure> box = CommitRubber(TRichText::StaticClass(), &d, d.LayerAt(texts), rubber.get());
    constexpr std::string_view rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red192\\green0\\blue0;}"
        "\\f0\\fs28\\b Datenblatt\\b0\\par\\fs20 Werkstoff: \\b S235\\b0 , verzinkt.\\par "
        "Toleranz \\cf1\\i nach Zeichnung\\i0\\cf0 ; Kanten gebrochen.\\par}";
    // The static_cast holds because the box was committed from TRichText's class.
    static_cast<TRichText&>(*box).LoadRtf(std::vector<std::uint8_t>(rtf.begin(), rtf.end()));
    add(std::move(box), QStringLiteral("RichText 1"));

    // Two plots of the same scale: a damped oscillation and a parabola.
    auto wave = TMathGraph::Create(1, 0x800000, 0, 0xFFFFFF, 1, &d, true, d.LayerAt(plots), 110, 26, 200, 66);
    wave->SetExpression(QStringLiteral("2*sin(3*x)*exp(-x*x/8)"));
    add(std::move(wave), QStringLiteral("Kurve 1"));
    auto parabola = TMathGraph::Create(1, 0x008000, 0, 0xFFFFFF, 1, &d, true, d.LayerAt(plots), 110, 72, 200, 100);
    parabola->SetExpression(QStringLiteral("x^2/4-2"));
    add(std::move(parabola), QStringLiteral("Kurve 2"));
    Name(d.TextOut(texts, 12, 12, 0, 5, 0, QStringLiteral("Bilder, Metafile, Rich Text und Kurven"),
                   QStringLiteral("Arial"), 0, 0x000000, false),
         QStringLiteral("Text 1"));
}

} // namespace Samples
