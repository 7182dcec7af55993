// The figure classes a drawing registers so that files, the clipboard and the
// tools can create figures by class name.
#include "document/DrawingDocument.h"

#include "model/dimensions/ArcDimLine.h"
#include "model/dimensions/LinearDimLines.h"
#include "model/figures/Arc.h"
#include "model/figures/Circle.h"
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
#include "model/tools/ArrayRect.h"
#include "model/tools/MoveTools.h"
#include "model/tools/RotateTools.h"

const QStringList& TDrawingDocument::DocumentClassNames() {
    static const QStringList names = {
        QStringLiteral("TLine"),
        QStringLiteral("THellical"),
        QStringLiteral("TPolyline"),
        QStringLiteral("TFreeHand"),
        QStringLiteral("TEllipse"),
        QStringLiteral("TArc"),
        QStringLiteral("TElpArc"),
        QStringLiteral("TCircle"),
        QStringLiteral("TRectangle"),
        QStringLiteral("TVertex"),
        QStringLiteral("TCircleVertex"),
        QStringLiteral("TBMPObject"),
        QStringLiteral("TText"),
        QStringLiteral("TFigureGrp"),
        QStringLiteral("TBlock"),
        QStringLiteral("TRotate"),
        QStringLiteral("TMove"),
        QStringLiteral("TDuplicate"),
        QStringLiteral("TDuplicateAsBezier"),
        QStringLiteral("TMirror"),
        QStringLiteral("TArrayPol"),
        QStringLiteral("TArrayRect"),
        QStringLiteral("TRichText"),
        QStringLiteral("TOLEObject"),
        QStringLiteral("TMathGraph"),
        QStringLiteral("TWMFObject"),
        QStringLiteral("THDimLine"),
        QStringLiteral("TVDimLine"),
        QStringLiteral("TADimLine"),
        QStringLiteral("TCDimLine"),
        QStringLiteral("TArcDimLine"),
        QStringLiteral("TUserRectangle"),
        QStringLiteral("TUserLine"),
        QStringLiteral("TUserVertex"),
        QStringLiteral("TUserCircle"),
        QStringLiteral("TUserArc"),
        QStringLiteral("TUserEllipse"),
        QStringLiteral("TUserPolyline"),
        QStringLiteral("TKnife"),
    };
    return names;
}

void TDrawingDocument::RegisterDocumentClasses() {
    // In the order of DocumentClassNames (classes this program does not have
    // are left out).
    const TFigureClass* classes[] = {
        &TLine::StaticClass(),          &THellical::StaticClass(),          &TPolyline::StaticClass(),
        &TFreeHand::StaticClass(),      &TEllipse::StaticClass(),           &TArc::StaticClass(),
        &TElpArc::StaticClass(),        &TCircle::StaticClass(),            &TRectangle::StaticClass(),
        &TVertex::StaticClass(),        &TCircleVertex::StaticClass(),      &TBMPObject::StaticClass(),
        &TText::StaticClass(),
        &TFigureGrp::StaticClass(),     &TBlock::StaticClass(),             &TRotate::StaticClass(),
        &TMove::StaticClass(),          &TDuplicate::StaticClass(),         &TDuplicateAsBezier::StaticClass(),
        &TMirror::StaticClass(),        &TArrayPol::StaticClass(),          &TArrayRect::StaticClass(),
        &TRichText::StaticClass(),      &TOLEObject::StaticClass(),         &TMathGraph::StaticClass(),
        &TWMFObject::StaticClass(),
        &THDimLine::StaticClass(),      &TVDimLine::StaticClass(),          &TADimLine::StaticClass(),
        &TCDimLine::StaticClass(),      &TArcDimLine::StaticClass(),        &TUserRectangle::StaticClass(),
        &TUserLine::StaticClass(),      &TUserVertex::StaticClass(),
        &TUserCircle::StaticClass(),    &TUserArc::StaticClass(),           &TUserEllipse::StaticClass(),
        &TUserPolyline::StaticClass(),  &TKnife::StaticClass(),
    };
    for (const TFigureClass* cls : classes)
        ::RegisterFigureClass(*cls);
    // The picture tool hands ".wmf" and ".emf" files to the metafile picture.
    SetMetafilePictureFactory(&TWMFObject::CreateForTool);
}

void TDrawingDocument::RegisterFigureClass(const TFigureClass& cls) {
    ::RegisterFigureClass(cls);
}
