#include "dxf/writer/DxfExportFile.h"

#include "dxf/writer/DxfTemplates.h"
#include "metafile/MetafileRecorder.h"

#include <QSaveFile>
#include <cmath>

namespace Dxf {
namespace {

void Lines(TDxText& text, Templates::TLines lines) {
    for (const std::string_view line : lines)
        text.Line(line);
}

struct TLineTypeDef {
    std::uint32_t Style;
    std::string_view Name;
    std::string_view Description;
    std::span<const double> Dashes;
};

constexpr double kDash[] = {8, -2};
constexpr double kDot[] = {2, -2};
constexpr double kDashDot[] = {8, -2, 2, -2};
constexpr double kDashDotDot[] = {8, -2, 2, -2, 2, -2};

const TLineTypeDef kLineTypes[] = {
    {1, "_DASH", "__ __ __ __", kDash},
    {2, "_DOT", ". . . . . .", kDot},
    {3, "_DASHDOT", "__ . __ . __", kDashDot},
    {4, "_DASHDOTDOT", "__ . . __ . .", kDashDotDot},
};

} // namespace

TDxDXFExport::TDxDXFExport() {
    FLayers.push_back({});
}

TDxDXFExport::~TDxDXFExport() = default;

TCanvas& TDxDXFExport::Canvas(int width, int height) {
    if (!FRecorder) FRecorder = std::make_unique<TMetafileRecorder>(width, height);
    return *FRecorder;
}

void TDxDXFExport::Reset() {
    FFigures.clear();
    FEntitiesText.Clear();
    FBlocksText.Clear();
    FBlockRecordsText.Clear();
    FTablesText.Clear();
    FLineTypesWritten.clear();
    FTextStyles.clear();
    FExtents = {};
    FNextHandle = 32;
    WriteContinuousLineType();
}

// Solid pens, the layer and every entity without a dash pattern name the
// linetype "Continuous"; readers that resolve every name need its record.
// It has a fixed handle below the counted ones, as the fixed records do.
void TDxDXFExport::WriteContinuousLineType() {
    TDxText& t = FTablesText;
    t.Str(0, "LTYPE");
    t.Str(5, "1C");
    t.Str(330, "2");
    t.Str(100, "AcDbSymbolTableRecord");
    t.Str(100, "AcDbLinetypeTableRecord");
    t.Str(2, "Continuous");
    t.Int(70, 0);
    t.Str(3, "Solid line");
    t.Int(72, 65);
    t.Int(73, 0);
    t.Real(40, 0.0);
}

bool TDxDXFExport::Convert(QString* error) {
    if (FRecorder) {
        FMetafile = FRecorder->FinishBytes();
        FRecorder.reset();
    }
    return ConvertBytes(FMetafile, error);
}

bool TDxDXFExport::ConvertBytes(std::span<const std::uint8_t> emfBytes, QString* error) {
    Reset();
    TDxConvertOptions options;
    options.Hundredths = Hundredths;
    options.LineWeightFactor = LineWeightFactor;
    options.HatchScaleBase = HatchScaleBase;
    options.DefaultHatchScale = DefaultHatchScale;
    TDxMetafile converter(*this, options);
    return converter.Convert(emfBytes, error);
}

void TDxDXFExport::AddFigure(std::unique_ptr<TDxExpDXFFigure> figure) {
    FFigures.push_back(std::move(figure));
}

std::string TDxDXFExport::UseLineType(std::uint32_t penStyle) {
    for (const TLineTypeDef& def : kLineTypes) {
        if (def.Style != penStyle) continue;
        const std::string name(def.Name);
        bool written = false;
        for (const std::string& done : FLineTypesWritten)
            written = written || done == name;
        if (!written) {
            FLineTypesWritten.push_back(name);
            TDxText& t = FTablesText;
            t.Str(0, "LTYPE");
            t.Handle(5, FNextHandle++);
            t.Str(330, "2");
            t.Str(100, "AcDbSymbolTableRecord");
            t.Str(100, "AcDbLinetypeTableRecord");
            t.Str(2, def.Name);
            t.Int(70, 0);
            t.Str(3, def.Description);
            t.Int(72, 65);
            t.Int(73, static_cast<long long>(def.Dashes.size()));
            double total = 0;
            for (const double d : def.Dashes)
                total += std::fabs(d);
            t.Real(40, total);
            for (const double d : def.Dashes) {
                t.Real(49, d);
                if (Version == 1) t.Int(74, 0);
            }
        }
        return name;
    }
    return "Continuous";
}

std::string TDxDXFExport::UseTextStyle(double widthFactor) {
    if (std::fabs(widthFactor - 1.0) <= 1e-6) return "STANDARD";
    for (const TDxExpDXFTextStyle& style : FTextStyles)
        if (style.WidthFactor == widthFactor) return style.Name;
    FTextStyles.push_back({"SG_STYLE_" + std::to_string(FTextStyles.size()), widthFactor});
    return FTextStyles.back().Name;
}

void TDxDXFExport::WriteEntities() {
    FEntitiesText.Clear();
    if (ClipToFillOption) ClipToFill(FFigures);
    FEntitiesText.Reserve(FFigures.size() * 160);
    TDxEntityWriter out(FEntitiesText, FNextHandle, FExtents, Version == 1, LineScaleFactor);
    for (const auto& figure : FFigures)
        figure->Write(out);
}

std::string TDxDXFExport::FileText() {
    TDxText head, tail;
    Assemble(head, tail);
    std::string text;
    text.reserve(head.Size() + FEntitiesText.Size() + tail.Size());
    text += head.View();
    text += FEntitiesText.View();
    text += tail.View();
    return text;
}

void TDxDXFExport::Assemble(TDxText& head, TDxText& tail) {
    WriteEntities();
    const bool ac1015 = Version == 1;
    TDxText layers;
    for (const TDxExpDXFLayer& layer : FLayers) {
        layers.Str(0, "LAYER");
        layers.Handle(5, FNextHandle++);
        layers.Str(330, " 1A");
        layers.Str(100, "AcDbSymbolTableRecord");
        layers.Str(100, "AcDbLayerTableRecord");
        layers.Str(2, layer.Name);
        layers.Int(70, layer.Flags);
        layers.Int(62, layer.Color);
        layers.Str(6, layer.LineType);
        if (ac1015) {
            layers.Int(370, -3);
            layers.Str(390, " 19");
        }
    }
    TDxText styles;
    for (const TDxExpDXFTextStyle& style : FTextStyles) {
        styles.Str(0, "STYLE");
        styles.Handle(5, FNextHandle++);
        styles.Str(330, "  5");
        styles.Str(100, "AcDbSymbolTableRecord");
        styles.Str(100, "AcDbTextStyleTableRecord");
        styles.Str(2, style.Name);
        styles.Int(70, 0);
        styles.Real(40, 0);
        styles.Real(41, style.WidthFactor);
        styles.Real(50, 0);
        styles.Int(71, 0);
        styles.Real(42, 10);
        styles.Str(3, "txt");
        styles.Str(4, "");
    }

    TDxText file;
    file.Reserve(FTablesText.Size() + 8192);
    Lines(file, Templates::HeaderStart());
    file.Str(9, "$ACADVER");
    file.Str(1, ac1015 ? "AC1015" : "AC1014");
    file.Str(9, "$HANDSEED");
    file.Handle(5, FNextHandle + 1);
    // Nothing written: the initial extents, in the file's units.
    const bool untouched = FExtents.MinX > FExtents.MaxX;
    const double divisor = untouched && Hundredths ? 100.0 : 1.0;
    file.Str(9, "$LIMMIN");
    file.Real(10, FExtents.MinX / divisor);
    file.Real(20, FExtents.MinY / divisor);
    file.Str(9, "$LIMMAX");
    file.Real(10, FExtents.MaxX / divisor);
    file.Real(20, FExtents.MaxY / divisor);
    file.Str(9, "$MEASUREMENT");
    file.Int(70, Measurement);
    Lines(file, Templates::TablesStart());
    file.Append(FTablesText);
    Lines(file, Templates::LayerTableStart());
    file.Append(layers);
    Lines(file, Templates::StyleTableStart());
    file.Append(styles);
    Lines(file, Templates::AppIdTables());
    Lines(file, ac1015 ? Templates::DimStyle15() : Templates::DimStyle14());
    Lines(file, Templates::BlockRecords());
    file.Append(FBlockRecordsText);
    Lines(file, Templates::Blocks());
    file.Append(FBlocksText);
    file.Line("  0");
    file.Line("ENDSEC");
    file.Line("  0");
    file.Line("SECTION");
    file.Line("  2");
    file.Line("ENTITIES");
    head = std::move(file);
    TDxText end;
    Lines(end, ac1015 ? Templates::Objects15() : Templates::Objects14());
    Lines(end, Templates::FileEnd());
    tail = std::move(end);
}

bool TDxDXFExport::SaveToFile(const QString& fileName, QString* error) {
    // The parts before and after the entities are written around them: the
    // entities text is not copied once more.
    TDxText head, tail;
    Assemble(head, tail);
    QSaveFile file(fileName);
    const auto fail = [&](const QString& reason) {
        file.cancelWriting();
        if (error)
            *error = QStringLiteral("Die DXF-Datei \"%1\" konnte nicht geschrieben werden: %2")
                         .arg(fileName, reason);
        return false;
    };
    if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
    for (const std::string_view part : {head.View(), FEntitiesText.View(), tail.View()})
        if (file.write(part.data(), static_cast<qint64>(part.size())) != static_cast<qint64>(part.size()))
            return fail(file.errorString());
    if (!file.commit()) return fail(file.errorString());
    return true;
}

} // namespace Dxf
