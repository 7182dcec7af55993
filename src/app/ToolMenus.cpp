#include "app/ToolMenus.h"

#include "document/Vexal.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QToolBar>
#include <cmath>
#include <numbers>

namespace {

const std::vector<TToolEntry> kDrawingTools = {
    {QStringLiteral("Selektionstool"), ToolKind::Select, QString()},
    {QStringLiteral("Linie"), ToolKind::Figure, QStringLiteral("TLine")},
    {QStringLiteral("Rechteck"), ToolKind::Figure, QStringLiteral("TRectangle")},
    {QStringLiteral("Ellipse"), ToolKind::Figure, QStringLiteral("TEllipse")},
    {QStringLiteral("Kreis"), ToolKind::Figure, QStringLiteral("TCircle")},
    {QStringLiteral("Bogen"), ToolKind::Figure, QStringLiteral("TArc")},
    {QStringLiteral("eliptischer Bogen"), ToolKind::Figure, QStringLiteral("TElpArc")},
    {QStringLiteral("Polyline"), ToolKind::Figure, QStringLiteral("TPolyline")},
    {QStringLiteral("freihändig "), ToolKind::Figure, QStringLiteral("TFreehand")},
    {QStringLiteral("Punkt"), ToolKind::Figure, QStringLiteral("TVertex")},
    {QStringLiteral("Text"), ToolKind::Figure, QStringLiteral("TText")},
    {QStringLiteral("Bild"), ToolKind::Figure, QStringLiteral("TBMPObject")},
    {QStringLiteral("RichText"), ToolKind::Figure, QStringLiteral("TRichText")},
    {QStringLiteral("Ole Object"), ToolKind::Figure, QStringLiteral("TOLEObject")},
    {QStringLiteral("Messer"), ToolKind::Figure, QStringLiteral("TKnife")},
    // The dimensions, with the class names as the command catalogue spells them.
    {QStringLiteral("Horizontale Bemaßung"), ToolKind::Figure, QStringLiteral("THDimline")},
    {QStringLiteral("Vertikale Bemaßung"), ToolKind::Figure, QStringLiteral("TVDimline")},
    {QStringLiteral("freie Bemaßung"), ToolKind::Figure, QStringLiteral("TADimline")},
    {QStringLiteral("Kreis-Durchmesser"), ToolKind::Figure, QStringLiteral("TCDimline")},
    {QStringLiteral("Winkelmesser"), ToolKind::Figure, QStringLiteral("TArcDimline")},
    {QStringLiteral("Math Graph"), ToolKind::Figure, QStringLiteral("TMathGraph")},
};

const std::vector<TToolEntry> kTransformTools = {
    {QStringLiteral("Selektion löschen"), ToolKind::FigureOnce, QStringLiteral("TMove")},
    {QStringLiteral("Selektion duplizieren"), ToolKind::FigureOnce, QStringLiteral("TDuplicate")},
    {QStringLiteral("als Bezier duplizieren"), ToolKind::FigureOnce, QStringLiteral("TDuplicateAsBezier")},
    {QStringLiteral("Rotieren"), ToolKind::FigureOnce, QStringLiteral("TRotate")},
    {QStringLiteral("Selktion um Achse spiegeln"), ToolKind::FigureOnce, QStringLiteral("TMirror")},
    {QStringLiteral("Rechteck Array"), ToolKind::FigureOnce, QStringLiteral("TArrayRect")},
    {QStringLiteral("Kreis Array"), ToolKind::FigureOnce, QStringLiteral("TArrayPol")},
};

constexpr int kIconSize = 24;

void Arrow(QPainterPath& path, QPointF from, QPointF to) {
    path.moveTo(from);
    path.lineTo(to);
    const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    for (double side : {2.6, -2.6}) {
        path.moveTo(to);
        path.lineTo(to.x() + 5 * std::cos(angle + side), to.y() + 5 * std::sin(angle + side));
    }
}

// A small drawing of what the tool makes or does.
QIcon ToolIcon(const QString& className) {
    QPixmap image(kIconSize, kIconSize);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x20, 0x20, 0x20), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    const QString name = className.toLower();
    if (name.isEmpty()) {
        // The arrow of the selection tool.
        QPolygonF arrow({{6, 3}, {6, 19}, {10, 15}, {13, 21}, {15, 20}, {12, 14}, {18, 14}});
        painter.setBrush(Qt::white);
        painter.drawPolygon(arrow);
        return QIcon(image);
    }
    if (name == QLatin1String("tline")) {
        path.moveTo(4, 20);
        path.lineTo(20, 4);
    } else if (name == QLatin1String("trectangle")) {
        path.addRect(4, 6, 16, 12);
    } else if (name == QLatin1String("tbmpobject")) {
        // A framed landscape: a hill and the sun.
        path.addRect(3, 5, 18, 14);
        path.moveTo(3, 17);
        path.lineTo(9, 11);
        path.lineTo(14, 16);
        path.lineTo(17, 13);
        path.lineTo(21, 17);
        path.addEllipse(QPointF(16, 9), 1.8, 1.8);
    } else if (name == QLatin1String("tellipse")) {
        path.addEllipse(QPointF(12, 12), 9, 6);
    } else if (name == QLatin1String("tcircle")) {
        path.addEllipse(QPointF(12, 12), 8, 8);
    } else if (name == QLatin1String("tarc")) {
        path.arcMoveTo(4, 4, 16, 16, 0);
        path.arcTo(4, 4, 16, 16, 0, 200);
    } else if (name == QLatin1String("telparc")) {
        path.arcMoveTo(2, 6, 20, 12, 0);
        path.arcTo(2, 6, 20, 12, 0, 200);
    } else if (name == QLatin1String("tpolyline")) {
        path.moveTo(3, 19);
        path.lineTo(8, 6);
        path.lineTo(15, 16);
        path.lineTo(21, 5);
    } else if (name == QLatin1String("tfreehand")) {
        path.moveTo(3, 16);
        path.cubicTo(7, 2, 11, 22, 15, 10);
        path.cubicTo(17, 5, 20, 8, 21, 12);
    } else if (name == QLatin1String("tvertex")) {
        path.moveTo(8, 12);
        path.lineTo(16, 12);
        path.moveTo(12, 8);
        path.lineTo(12, 16);
    } else if (name == QLatin1String("ttext")) {
        QFont font = painter.font();
        font.setPixelSize(17);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRect(0, 0, kIconSize, kIconSize), Qt::AlignCenter, QStringLiteral("A"));
        return QIcon(image);
    } else if (name == QLatin1String("trichtext")) {
        // A box with lines of text.
        path.addRect(3, 4, 18, 16);
        for (const int y : {8, 12, 16}) {
            path.moveTo(6, y);
            path.lineTo(y == 16 ? 13 : 18, y);
        }
    } else if (name == QLatin1String("toleobject")) {
        // The placeholder of an embedded object: a crossed box.
        path.addRect(3, 5, 18, 14);
        path.moveTo(3, 5);
        path.lineTo(21, 19);
        path.moveTo(21, 5);
        path.lineTo(3, 19);
    } else if (name == QLatin1String("tknife")) {
        path.moveTo(4, 20);
        path.lineTo(15, 9);
        path.lineTo(20, 4);
        path.lineTo(17, 12);
        path.closeSubpath();
    } else if (name == QLatin1String("thdimline")) {
        path.moveTo(4, 8);
        path.lineTo(4, 20);
        path.moveTo(20, 8);
        path.lineTo(20, 20);
        Arrow(path, {12, 15}, {4.5, 15});
        Arrow(path, {12, 15}, {19.5, 15});
    } else if (name == QLatin1String("tvdimline")) {
        path.moveTo(8, 4);
        path.lineTo(20, 4);
        path.moveTo(8, 20);
        path.lineTo(20, 20);
        Arrow(path, {15, 12}, {15, 4.5});
        Arrow(path, {15, 12}, {15, 19.5});
    } else if (name == QLatin1String("tadimline")) {
        path.moveTo(3, 13);
        path.lineTo(9, 19);
        path.moveTo(13, 3);
        path.lineTo(19, 9);
        Arrow(path, {10.5, 10.5}, {5, 16});
        Arrow(path, {10.5, 10.5}, {16, 5});
    } else if (name == QLatin1String("tcdimline")) {
        path.addEllipse(QPointF(12, 12), 8, 8);
        Arrow(path, {12, 12}, {6.5, 17.5});
        Arrow(path, {12, 12}, {17.5, 6.5});
    } else if (name == QLatin1String("tarcdimline")) {
        path.moveTo(4, 20);
        path.lineTo(20, 20);
        path.moveTo(4, 20);
        path.lineTo(15, 5);
        path.arcMoveTo(-8, 8, 24, 24, 0);
        path.arcTo(-8, 8, 24, 24, 0, 54);
    } else if (name == QLatin1String("tmathgraph")) {
        path.addRect(2, 4, 20, 16);
        path.moveTo(2, 12);
        for (int x = 2; x <= 22; ++x) path.lineTo(x, 12 - 5 * std::sin((x - 12) * std::numbers::pi / 5));
    } else if (name == QLatin1String("tmove")) {
        Arrow(path, {4, 20}, {19, 5});
    } else if (name == QLatin1String("tduplicate") || name == QLatin1String("tduplicateasbezier")) {
        path.addRect(3, 3, 11, 11);
        path.addRect(10, 10, 11, 11);
    } else if (name == QLatin1String("trotate")) {
        path.arcMoveTo(4, 4, 16, 16, 90);
        path.arcTo(4, 4, 16, 16, 90, 270);
        Arrow(path, {11.5, 4.2}, {12.5, 4});
    } else if (name == QLatin1String("tmirror")) {
        path.moveTo(12, 2);
        path.lineTo(12, 22);
        path.moveTo(9, 6);
        path.lineTo(3, 18);
        path.lineTo(9, 18);
        path.closeSubpath();
        path.moveTo(15, 6);
        path.lineTo(21, 18);
        path.lineTo(15, 18);
        path.closeSubpath();
    } else if (name == QLatin1String("tarrayrect")) {
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                path.addRect(3 + column * 7, 3 + row * 7, 4, 4);
    } else if (name == QLatin1String("tarraypol")) {
        for (int k = 0; k < 6; ++k) {
            const double a = k * std::numbers::pi / 3;
            path.addEllipse(QPointF(12 + 8 * std::cos(a), 12 + 8 * std::sin(a)), 2, 2);
        }
    }
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    if (name == QLatin1String("tduplicateasbezier")) {
        painter.setPen(QPen(QColor(0xC0, 0, 0), 1.4));
        painter.drawEllipse(QPointF(15.5, 15.5), 2, 2);
    }
    return QIcon(image);
}

void AddTools(QMenu& menu, QToolBar& bar, QActionGroup& group, TVexal& drawing,
              const std::vector<TToolEntry>& tools) {
    for (const TToolEntry& tool : tools) {
        QAction* action = menu.addAction(ToolIcon(tool.ClassName), tool.Caption.trimmed());
        action->setToolTip(tool.Caption);
        action->setCheckable(true);
        action->setData(QStringList{QString::number(tool.Kind), tool.ClassName});
        action->setObjectName(QStringLiteral("tool_") +
                              (tool.ClassName.isEmpty() ? QStringLiteral("select") : tool.ClassName));
        group.addAction(action);
        bar.addAction(action);
        const int kind = tool.Kind;
        const QString className = tool.ClassName;
        QObject::connect(action, &QAction::triggered, &drawing, [&drawing, kind, className] {
            drawing.SetTool(kind, className, 0);
            drawing.setFocus();
        });
    }
}

// The entry of the control's tool is checked; the selection tool stays
// checked while picking figures names their classes.
void ShowActiveTool(QActionGroup& group, const TVexal& drawing) {
    for (QAction* action : group.actions()) {
        const QStringList data = action->data().toStringList();
        const int kind = data.value(0).toInt();
        const bool active = kind == drawing.ToolIdx() &&
                            (kind == ToolKind::Select || data.value(1) == drawing.LastToolClass());
        action->setChecked(active);
    }
}

} // namespace

const std::vector<TToolEntry>& DrawingToolEntries() {
    return kDrawingTools;
}

const std::vector<TToolEntry>& TransformToolEntries() {
    return kTransformTools;
}

void BuildToolMenus(QMainWindow& window, QMenuBar& bar, TVexal& drawing) {
    QMenu* menu = bar.addMenu(QStringLiteral("&Werkzeug"));
    auto* group = new QActionGroup(&window);
    group->setExclusive(true);
    auto* tools = new QToolBar(QStringLiteral("Werkzeug"), &window);
    tools->setObjectName(QStringLiteral("Werkzeug"));
    tools->setIconSize(QSize(kIconSize, kIconSize));
    window.addToolBar(Qt::LeftToolBarArea, tools);
    AddTools(*menu, *tools, *group, drawing, kDrawingTools);
    menu->addSeparator();
    auto* transform = new QToolBar(QStringLiteral("Transform"), &window);
    transform->setObjectName(QStringLiteral("Transform"));
    transform->setIconSize(QSize(kIconSize, kIconSize));
    window.addToolBar(Qt::LeftToolBarArea, transform);
    AddTools(*menu, *transform, *group, drawing, kTransformTools);
    drawing.OnToolChanged = [group](TVexal* sender) { ShowActiveTool(*group, *sender); };
    ShowActiveTool(*group, drawing);
}
