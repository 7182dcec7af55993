// Fuzz target: one figure record as the drawing and block readers hand it to
// the figure factory. A record that reads must write back stably.
#include "model/dimensions/ArcDimLine.h"
#include "model/dimensions/LinearDimLines.h"
#include "model/figures/Arc.h"
#include "model/figures/Circle.h"
#include "model/figures/DrawObjects.h"
#include "model/figures/Ellipse.h"
#include "model/figures/ElpArc.h"
#include "model/figures/FigureClass.h"
#include "model/figures/Group.h"
#include "model/figures/Hellical.h"
#include "model/figures/Line.h"
#include "model/figures/Polyline.h"
#include "model/figures/Rectangle.h"
#include "model/figures/Text.h"
#include "model/figures/Vertex.h"
#include "model/pictures/BMPObject.h"
#include "model/pictures/MathGraph.h"
#include "model/pictures/OLEObject.h"
#include "model/pictures/RichText.h"
#include "model/pictures/WMFObject.h"

#include <QGuiApplication>

#include <cstdlib>

namespace {

// A figure with a free point list, so that every base tag is exercised.
class TProbeFigure : public TFigure {
public:
    using TFigure::TFigure;
    static const TFigureClass& StaticClass() {
        static const TFigureClass cls = MakeFigureClass<TProbeFigure>(QStringLiteral("TProbe"), 4);
        return cls;
    }
    const TFigureClass& Class() const override { return StaticClass(); }
    bool IsPolyline() const override { return true; }
};

std::vector<std::uint8_t> Save(const TFigure& figure) {
    TMemoryStream out;
    figure.SaveToStream(out);
    return out.TakeData();
}

void RegisterClasses() {
    for (const TFigureClass* cls :
         {&TProbeFigure::StaticClass(), &TLine::StaticClass(), &TPolyline::StaticClass(), &TFreeHand::StaticClass(),
          &TVertex::StaticClass(), &TCircleVertex::StaticClass(), &TUserLine::StaticClass(),
          &TUserVertex::StaticClass(), &TUserPolyline::StaticClass(), &TRectangle::StaticClass(),
          &TUserRectangle::StaticClass(), &TText::StaticClass(), &TStripedText::StaticClass(),
          &TCircle::StaticClass(), &TUserCircle::StaticClass(), &TEllipse::StaticClass(),
          &TUserEllipse::StaticClass(), &TArc::StaticClass(), &TUserArc::StaticClass(), &TElpArc::StaticClass(),
          &THellical::StaticClass(), &TFigureGrp::StaticClass(), &TBlock::StaticClass(), &THDimLine::StaticClass(),
          &TVDimLine::StaticClass(), &TADimLine::StaticClass(), &TCDimLine::StaticClass(),
          &TArcDimLine::StaticClass(), &TMathGraph::StaticClass(), &TBMPObject::StaticClass(),
          &TRichText::StaticClass(), &TOLEObject::StaticClass(), &TWMFObject::StaticClass()})
        RegisterFigureClass(*cls);
}

// Rich-text boxes hold their text in a text document, which needs the application's fonts.
QGuiApplication& Application() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_figure_record";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QGuiApplication& app = Application();
    (void)app;
    static const bool registered = (RegisterClasses(), true);
    (void)registered;
    TMemoryStream stream(data, size);
    try {
        std::unique_ptr<TFigure> figure = TFigure::CreateFromStream(stream, nullptr, nullptr, true);
        if (!figure) return 0;
        const std::vector<std::uint8_t> first = Save(*figure);
        TMemoryStream again(first);
        std::unique_ptr<TFigure> reread = TFigure::CreateFromStream(again, nullptr, nullptr, true);
        if (!reread) std::abort();
        if (Save(*reread) != first) std::abort();
    } catch (const EReadError&) {
        // A damaged record is refused with a message; that is the expected outcome.
    }
    return 0;
}
