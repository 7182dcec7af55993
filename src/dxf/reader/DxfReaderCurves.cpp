// SPLINE and MTEXT: entities whose groups repeat (knots, control points, text
// pieces), so they are read group by group instead of into the scratch record.
#include "dxf/reader/DxfReader.h"

#include <cmath>

namespace {

// More knots than control points plus the highest degree read make no sense.
constexpr std::size_t kMaxKnots = Spline_::kMaxControlPoints + 32;

[[noreturn]] void TooMany(const char* what, long line) {
    throw DXF_read_exception(
        QStringLiteral("Spline contained more than %1 %2").arg(Spline_::kMaxControlPoints).arg(QLatin1String(what)),
        line);
}

} // namespace

std::unique_ptr<DXF_Entity> DXF_Reader::ReadSpline(std::string& layer) {
    auto e = std::make_unique<Spline_>();
    int color = 256;
    // The last list a 10 or 11 group added to, for the 20 and 30 groups after it.
    TDxfVector* control = nullptr;
    TDxfVector* fit = nullptr;
    bool tooMany = false;
    const char* excess = "";
    // True while the list may grow; a full list marks the spline as too large.
    const auto room = [&](const auto& list, std::size_t limit, const char* what) {
        if (list.size() < limit) return true;
        tooMany = true;
        excess = what;
        return false;
    };
    for (;;) {
        const int code = FReader.Next();
        if (code == TDxfGroupReader::kEnd) break;
        if (code == 0) {
            FReader.PushBack();
            break;
        }
        switch (code) {
        case 8: layer.assign(FReader.Trimmed()); break;
        case 62: color = FReader.Integer(); break;
        case 70: e->Flags = FReader.Integer(); break;
        case 71: e->Degree = FReader.Integer(); break;
        case 40:
            if (room(e->Knots, kMaxKnots, "knots")) e->Knots.push_back(FReader.Real());
            break;
        case 41:
            if (room(e->Weights, Spline_::kMaxControlPoints, "weights")) e->Weights.push_back(FReader.Real());
            break;
        case 10:
            control = room(e->Controls, Spline_::kMaxControlPoints, "control points")
                          ? &e->Controls.emplace_back(TDxfVector{FReader.Real(), 0, 0})
                          : nullptr;
            break;
        case 20: if (control) control->Y = FReader.Real(); break;
        case 30: if (control) control->Z = FReader.Real(); break;
        case 11:
            fit = room(e->Fits, Spline_::kMaxControlPoints, "fit points")
                      ? &e->Fits.emplace_back(TDxfVector{FReader.Real(), 0, 0})
                      : nullptr;
            break;
        case 21: if (fit) fit->Y = FReader.Real(); break;
        case 31: if (fit) fit->Z = FReader.Real(); break;
        default: break; // normal, tangents, tolerances, counts (the lists tell)
        }
    }
    if (tooMany) TooMany(excess, FReader.Line());
    e->SetColorNumber(color);
    return e;
}

std::unique_ptr<DXF_Entity> DXF_Reader::ReadMText(std::string& layer) {
    auto e = std::make_unique<MText_>();
    int color = 256;
    // Group 1 ends the text; the 3 groups before it are its leading pieces.
    std::string leading, last;
    bool tooLong = false;
    const auto add = [&](std::string& to) {
        const std::string_view v = FReader.Value();
        if (leading.size() + to.size() + v.size() > MText_::kMaxTextBytes) tooLong = true;
        else to.append(v);
    };
    for (;;) {
        const int code = FReader.Next();
        if (code == TDxfGroupReader::kEnd) break;
        if (code == 0) {
            FReader.PushBack();
            break;
        }
        switch (code) {
        case 1: last.clear(); add(last); break;
        case 3: add(leading); break;
        case 8: layer.assign(FReader.Trimmed()); break;
        case 62: color = FReader.Integer(); break;
        case 10: e->P.X = FReader.Real(); break;
        case 20: e->P.Y = FReader.Real(); break;
        case 30: e->P.Z = FReader.Real(); break;
        case 11: e->Direction.X = FReader.Real(), e->HasDirection = true; break;
        case 21: e->Direction.Y = FReader.Real(), e->HasDirection = true; break;
        case 31: e->Direction.Z = FReader.Real(); break;
        case 40: e->Height = FReader.Real(); break;
        case 44: e->LineSpacing = FReader.Real(); break;
        case 50: e->RotationDeg = FReader.Real(); break;
        case 71: e->Attachment = FReader.Integer(); break;
        case 210: e->Normal.X = FReader.Real(); break;
        case 220: e->Normal.Y = FReader.Real(); break;
        case 230: e->Normal.Z = FReader.Real(); break;
        default: break;
        }
    }
    if (tooLong)
        throw DXF_read_exception(
            QStringLiteral("MTEXT contained more than %1 characters").arg(MText_::kMaxTextBytes), FReader.Line());
    e->Raw = std::move(leading);
    e->Raw += last;
    e->Normal = NormalisedExtrusion(e->Normal);
    if (e->Attachment < 1 || e->Attachment > 9) e->Attachment = 1;
    if (!(e->LineSpacing > 0.25 && e->LineSpacing < 4)) e->LineSpacing = 1;
    e->SetColorNumber(color);
    return e;
}
