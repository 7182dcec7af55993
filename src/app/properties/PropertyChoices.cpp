/*
 * Supplies the German texts the property panel lists and shows: fixed name lists for pen styles,
 * fill patterns, line ends and arc styles, a caption for a figure's class, and the conversion of a
 * stored colour to text and back. Each list and the class table is built once, on first call, as a
 * function-local static, so the returned references stay valid for the rest of the program.
 * ParseColor accepts every text ColorText produces for the layer colour and for non-negative
 * colours, so a shown value can be typed back unchanged.
 */
#include "app/properties/PropertyChoices.h"

#include "model/figures/DrawObjects.h"

#include <QColor>
#include <QHash>

namespace PropertyChoices {

const QStringList& PenStyles() {
    static const QStringList names = {QStringLiteral("durchgezogen"),       QStringLiteral("gestrichelt"),
                                      QStringLiteral("gepunktet"),          QStringLiteral("Strich-Punkt"),
                                      QStringLiteral("Strich-Punkt-Punkt"), QStringLiteral("unsichtbar"),
                                      QStringLiteral("innen am Rand")};
    return names;
}

const QStringList& BrushStyles() {
    static const QStringList names = {QStringLiteral("voll"),           QStringLiteral("leer"),
                                      QStringLiteral("waagerecht"),     QStringLiteral("senkrecht"),
                                      QStringLiteral("schräg fallend"), QStringLiteral("schräg steigend"),
                                      QStringLiteral("Gitter"),         QStringLiteral("schräges Gitter")};
    return names;
}

const QStringList& LineEnds() {
    static const QStringList names = {QStringLiteral("keine"),         QStringLiteral("Pfeil rechts"),
                                      QStringLiteral("Pfeil links"),   QStringLiteral("Pfeile beidseitig"),
                                      QStringLiteral("Spitze rechts"), QStringLiteral("Spitze links"),
                                      QStringLiteral("Spitzen beidseitig")};
    return names;
}

const QStringList& ArcStyles() {
    static const QStringList names = {QStringLiteral("offen"), QStringLiteral("Ausschnitt"),
                                      QStringLiteral("Sehne")};
    return names;
}

QString ClassCaption(const TFigure& figure) {
    static const QHash<QString, QString> kGerman = {
        {QStringLiteral("TLine"), QStringLiteral("Linie")},
        {QStringLiteral("TUserLine"), QStringLiteral("Linie")},
        {QStringLiteral("THellical"), QStringLiteral("Spirale")},
        {QStringLiteral("TPolyline"), QStringLiteral("Polylinie")},
        {QStringLiteral("TUserPolyline"), QStringLiteral("Polylinie")},
        {QStringLiteral("TFreeHand"), QStringLiteral("Freihandlinie")},
        {QStringLiteral("TEllipse"), QStringLiteral("Ellipse")},
        {QStringLiteral("TUserEllipse"), QStringLiteral("Ellipse")},
        {QStringLiteral("TArc"), QStringLiteral("Bogen")},
        {QStringLiteral("TUserArc"), QStringLiteral("Bogen")},
        {QStringLiteral("TElpArc"), QStringLiteral("Ellipsenbogen")},
        {QStringLiteral("TCircle"), QStringLiteral("Kreis")},
        {QStringLiteral("TUserCircle"), QStringLiteral("Kreis")},
        {QStringLiteral("TRectangle"), QStringLiteral("Rechteck")},
        {QStringLiteral("TUserRectangle"), QStringLiteral("Rechteck")},
        {QStringLiteral("TVertex"), QStringLiteral("Punkt")},
        {QStringLiteral("TUserVertex"), QStringLiteral("Punkt")},
        {QStringLiteral("TCircleVertex"), QStringLiteral("Kreispunkt")},
        {QStringLiteral("TBMPObject"), QStringLiteral("Bild")},
        {QStringLiteral("TWMFObject"), QStringLiteral("Metafile-Bild")},
        {QStringLiteral("TText"), QStringLiteral("Text")},
        {QStringLiteral("TStripedText"), QStringLiteral("gestrichelter Text")},
        {QStringLiteral("TRichText"), QStringLiteral("formatierter Text")},
        {QStringLiteral("TFigureGrp"), QStringLiteral("Gruppe")},
        {QStringLiteral("TBlock"), QStringLiteral("Block")},
        {QStringLiteral("TOLEObject"), QStringLiteral("OLE-Objekt")},
        {QStringLiteral("TMathGraph"), QStringLiteral("Funktionsgraph")},
        {QStringLiteral("THDimLine"), QStringLiteral("Maßlinie waagerecht")},
        {QStringLiteral("TVDimLine"), QStringLiteral("Maßlinie senkrecht")},
        {QStringLiteral("TADimLine"), QStringLiteral("Maßlinie schräg")},
        {QStringLiteral("TCDimLine"), QStringLiteral("Durchmesser-Maß")},
        {QStringLiteral("TArcDimLine"), QStringLiteral("Winkelmaß")},
    };
    // Looks up the class's own name. For a class missing from the table, value() returns an empty
    // QString, and that empty result selects the bare name below.
    const QString name = figure.Class().Name;
    const QString german = kGerman.value(name);
    // For TCircle this gives "Kreis (TCircle)", while an unknown class such as TFoo shows as
    // "TFoo" alone. Several user variants share one German word, so the bracketed class name is
    // what tells them apart.
    return german.isEmpty() ? name : german + QStringLiteral(" (") + name + QLatin1Char(')');
}

// The layer colour is tested before the sign. Any other negative value is shown as its plain
// number rather than converted.
QString ColorText(TColor color) {
    if (color == kLayerColor) return QStringLiteral("Ebenenfarbe");
    if (color < 0) return QString::number(color);
    // name(HexRgb) gives lower-case "#ff8000", which toUpper turns into "#FF8000".
    return ColorToQColor(color).name(QColor::HexRgb).toUpper();
}

std::optional<TColor> ParseColor(const QString& text, QString& error) {
    // Blanks around the text are dropped before any test, so " ebene " still means the layer
    // colour.
    const QString typed = text.trimmed();
    if (typed.compare(QLatin1String("Ebenenfarbe"), Qt::CaseInsensitive) == 0 ||
        typed.compare(QLatin1String("Ebene"), Qt::CaseInsensitive) == 0)
        return kLayerColor;
    // Only six-character text whose "#"-prefixed form is valid gets the prefix: "ff8000" becomes
    // "#ff8000". A six-letter name such as "yellow" fails as hex and is checked below as a colour
    // name.
    QString name = typed;
    // Six hex digits without the "#".
    if (name.size() == 6 && QColor::isValidColorName(QLatin1Char('#') + name)) name.prepend(QLatin1Char('#'));
    // Empty text is rejected before QColor is asked, and the error quotes the trimmed text.
    if (name.isEmpty() || !QColor::isValidColorName(name)) {
        error = QStringLiteral("„%1“ ist keine Farbe (erwartet wird #RRGGBB oder „Ebenenfarbe“).").arg(typed);
        return std::nullopt;
    }
    return QColorToColor(QColor::fromString(name));
}

} // namespace PropertyChoices
