#pragma once
// One DXF export: a metafile canvas the drawing is drawn on, the conversion
// of its records into figures, and the file assembled from the fixed
// templates, the generated tables and the entities.

#include "dxf/writer/DxfFigures.h"
#include "dxf/writer/DxfMetafile.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

class TMetafileRecorder;
class TCanvas;

namespace Dxf {

struct TDxExpDXFLayer {
    std::string Name = "0";
    int Flags = 0;
    int Color = 7;
    std::string LineType = "Continuous";
};

struct TDxExpDXFTextStyle {
    std::string Name;
    double WidthFactor = 1.0;
};

class TDxDXFExport : public TDxFigureSink {
public:
    TDxDXFExport();
    ~TDxDXFExport() override;

    // 1 writes "AC1015", 0 "AC1014".
    std::uint8_t Version = 1;
    float DefaultHatchScale = 1.0f;
    float LineScaleFactor = 1.0f;
    bool ClipToFillOption = false;
    bool Hundredths = false;
    float HatchScaleBase = 300.0f;
    double LineWeightFactor = 1.0;
    int Measurement = 1;

    // The canvas to draw on, created with its metafile on first use; the
    // picture is width × height device units.
    TCanvas& Canvas(int width, int height);
    // Ends the drawing and converts what was recorded; false with a message
    // when the records are damaged.
    bool Convert(QString* error = nullptr);
    // Converts the records of a finished enhanced metafile.
    bool ConvertBytes(std::span<const std::uint8_t> emfBytes, QString* error = nullptr);
    // The complete file text.
    std::string FileText();
    // Writes the file through a temporary file that replaces the old one only
    // when everything was written; false with the German reason otherwise.
    bool SaveToFile(const QString& fileName, QString* error);

    const TDxFigureList& Figures() const { return FFigures; }
    const TDxExtents& Extents() const { return FExtents; }
    const QStringList& UndefinedInsertNames() const { return FUndefinedInserts; }
    // The records the canvas recorded, once converted.
    const std::vector<std::uint8_t>& MetafileBytes() const { return FMetafile; }

    // TDxFigureSink
    void AddFigure(std::unique_ptr<TDxExpDXFFigure> figure) override;
    std::string UseLineType(std::uint32_t penStyle) override;
    std::string UseTextStyle(double widthFactor) override;

private:
    void Reset();
    void WriteContinuousLineType();
    void WriteEntities();
    // Writes the entities and the text before and after them.
    void Assemble(TDxText& head, TDxText& tail);

    TDxText FBlocksText;
    TDxText FBlockRecordsText;
    TDxFigureList FFigures;
    std::vector<TDxExpDXFLayer> FLayers;
    TDxExtents FExtents;
    TDxText FEntitiesText;
    TDxText FTablesText;
    std::vector<TDxExpDXFTextStyle> FTextStyles;
    std::vector<std::string> FLineTypesWritten;
    QStringList FUndefinedInserts;
    std::unique_ptr<TMetafileRecorder> FRecorder;
    std::vector<std::uint8_t> FMetafile;
    std::uint32_t FNextHandle = 32;
};

} // namespace Dxf
