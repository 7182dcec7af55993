#pragma once
// Reading back what the writer produced: the file as group pairs, the
// entities of its ENTITIES section, and an export of whatever a test draws
// on the writer's metafile canvas.

#include "document/VXDrawing.h"
#include "dxf/writer/DxfExportFile.h"
#include "platform/Canvas.h"

#include <cmath>

#include <functional>
#include <string>
#include <vector>

namespace DxfTest {

struct TGroup {
    int Code = 0;
    std::string Value;
};

inline std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

inline std::vector<TGroup> Groups(const std::string& text) {
    const std::vector<std::string> lines = SplitLines(text);
    std::vector<TGroup> groups;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2)
        groups.push_back({std::stoi(lines[i]), lines[i + 1]});
    return groups;
}

struct TEntity {
    std::string Kind;
    std::vector<TGroup> Groups; // after the group 0
    std::vector<std::string> All(int code) const {
        std::vector<std::string> values;
        for (const TGroup& g : Groups)
            if (g.Code == code) values.push_back(g.Value);
        return values;
    }
    std::string First(int code) const {
        for (const TGroup& g : Groups)
            if (g.Code == code) return g.Value;
        return {};
    }
    bool Has(int code) const {
        for (const TGroup& g : Groups)
            if (g.Code == code) return true;
        return false;
    }
};

// The records between "2 <section>" and its ENDSEC (entities, table records...).
inline std::vector<TEntity> Records(const std::string& text, const std::string& section) {
    const std::vector<TGroup> groups = Groups(text);
    std::vector<TEntity> records;
    bool inside = false;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const TGroup& g = groups[i];
        if (!inside) {
            inside = g.Code == 2 && g.Value == section && i > 0 && groups[i - 1].Value == "SECTION";
            continue;
        }
        if (g.Code == 0) {
            if (g.Value == "ENDSEC") break;
            records.push_back({g.Value, {}});
        } else if (!records.empty()) {
            records.back().Groups.push_back(g);
        }
    }
    return records;
}

inline std::vector<TEntity> Entities(const std::string& text) {
    return Records(text, "ENTITIES");
}

inline int Count(const std::vector<TEntity>& records, const std::string& kind) {
    int n = 0;
    for (const TEntity& e : records)
        n += e.Kind == kind;
    return n;
}

// The file of an export that draws with `draw` on its canvas, with the
// application's options (hundredths, white-fill clipping, lineweight factor 0.3).
inline std::string ExportDrawn(const std::function<void(TCanvas&)>& draw, bool hundredths = true,
                               bool clipToFill = true) {
    Dxf::TDxDXFExport exporter;
    exporter.Hundredths = hundredths;
    exporter.ClipToFillOption = clipToFill;
    exporter.LineWeightFactor = 0.3;
    draw(exporter.Canvas(21000, 29700));
    exporter.Convert();
    return exporter.FileText();
}

// The converted figures of a drawing, as the export makes them; the file's text.
inline std::string ConvertDrawing(TVXDrawing& doc, Dxf::TDxDXFExport& exporter) {
    exporter.ClipToFillOption = true;
    exporter.Hundredths = true;
    exporter.LineWeightFactor = 0.3;
    doc.DrawToCanvas(exporter.Canvas(static_cast<int>(std::ceil(doc.WorkWidth() * 100)),
                                     static_cast<int>(std::ceil(doc.WorkHeight() * 100))),
                     0, 25, 0);
    exporter.Convert();
    return exporter.FileText();
}

} // namespace DxfTest
