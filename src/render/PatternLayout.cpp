#include "render/PatternLayout.h"

#include "model/geometry/Bezier.h"

#include <algorithm>
#include <cmath>

namespace {

bool Finite(const TDoublePoint& p) { return std::isfinite(p.X) && std::isfinite(p.Y); }

bool FiniteMotif(const TVector& vector) {
    if (!std::isfinite(vector.Offset)) return false;
    for (const TVectorSegment& segment : vector.Segments)
        if (!Finite(segment.EndPoint) ||
            (segment.Kind == TVectorSegment::Bezier && (!Finite(segment.Control1) || !Finite(segment.Control2))))
            return false;
    for (const TVectorObject& object : vector.Objects)
        for (const TDoublePoint& p : object.Points)
            if (!Finite(p)) return false;
    return true;
}

double Distance(const TDoublePoint& a, const TDoublePoint& b) { return std::hypot(b.X - a.X, b.Y - a.Y); }

} // namespace

TPatternLayout::TPatternLayout(const TFigureEngine& engine, const TPattern& pattern)
    : FEngine(engine), FLength(pattern.Length), FGap(pattern.Gap), FStep(pattern.Length + pattern.Gap) {
    const double pixelsPerUnit = std::abs(engine.LengthToDevice(1.0));
    FPixelsPerUnit = std::isfinite(pixelsPerUnit) && pixelsPerUnit > 0 ? pixelsPerUnit : 0;
    const TVector* motif = pattern.Vector.get();
    FUsable = std::isfinite(FLength) && FLength > 0 && std::isfinite(FGap) && FGap >= 0 && std::isfinite(FStep) &&
              motif && (!motif->Segments.empty() || !motif->Objects.empty()) && FiniteMotif(*motif);
    if (!motif) return;
    std::size_t cost = motif->Segments.size();
    for (const TVectorObject& object : motif->Objects) cost += 1 + object.Points.size();
    FMotifCost = std::max<std::size_t>(cost, 1);
}

double TPatternLayout::RoundToPixels(double length) const {
    if (FPixelsPerUnit == 0) return length;
    return std::nearbyint(length * FPixelsPerUnit) / FPixelsPerUnit;
}

double TPatternLayout::DeviceDistance(const TDoublePoint& a, const TDoublePoint& b) const {
    return Distance(FEngine.ToDevice(a), FEngine.ToDevice(b));
}

TPiecePlaces TPatternLayout::Piece(const TDoublePoint& p0, const TDoublePoint& p1, const TDoublePoint& p2,
                                   const TDoublePoint& p3) const {
    const bool straight = p1.X == p0.X && p1.Y == p0.Y && p2.X == p3.X && p2.Y == p3.Y;
    return straight ? Straight(p0, p3) : Curved(p0, p1, p2, p3);
}

TPiecePlaces TPatternLayout::Straight(const TDoublePoint& a, const TDoublePoint& b) const {
    if (!FUsable) return std::nullopt;
    const double length = Distance(a, b);
    const double pixels = DeviceDistance(a, b);
    if (!std::isfinite(length) || !std::isfinite(pixels) || !(pixels >= 1)) return std::nullopt;
    // Whole motifs with the gaps between them: n·Length + (n − 1)·Gap <= L.
    const double n = std::trunc((length + FGap) / FStep);
    // At least a device pixel per motif, and a bounded amount of work.
    if (!(n <= pixels) || !(n <= static_cast<double>(MaxWork))) return std::nullopt;
    std::vector<TMotifPlace> places;
    if (n < 1) {
        // Too short for one motif and its gap: one motif squeezed onto the piece.
        places.push_back({a, b, length / FLength});
        return places;
    }
    // The motifs share what the gaps leave, so that they end exactly at b.
    const double motif = FLength + (length - n * FLength - (n - 1) * FGap) / n;
    const double ux = (b.X - a.X) / length;
    const double uy = (b.Y - a.Y) / length;
    const auto count = static_cast<std::size_t>(n);
    places.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        const double along = static_cast<double>(k) * (motif + FGap);
        const TDoublePoint start{a.X + ux * along, a.Y + uy * along, a.Z};
        const TDoublePoint end{start.X + ux * motif, start.Y + uy * motif, a.Z};
        places.push_back({start, end, motif / FLength});
    }
    return places;
}

TPiecePlaces TPatternLayout::Curved(const TDoublePoint& p0, const TDoublePoint& p1, const TDoublePoint& p2,
                                    const TDoublePoint& p3) const {
    if (!FUsable) return std::nullopt;
    constexpr int last = CurveSamples;
    std::vector<TDoublePoint> samples;
    samples.reserve(last + 1);
    for (int i = 0; i <= last; ++i) samples.push_back(BezierStepPoint(p0, p1, p2, p3, last, i));
    double pixels = 0;
    for (int i = 0; i < last; ++i) pixels += DeviceDistance(samples[i], samples[i + 1]);
    if (!std::isfinite(pixels) || !(pixels >= 1)) return std::nullopt;

    const auto chord = [&samples](int from, int to) { return Distance(samples[from], samples[to]); };
    // The sample where a motif from `start` ends: the first one at least
    // `step` away in a straight line; past the last sample when none is.
    const auto motifEnd = [&](int start, double step) {
        for (int j = start + 1; j <= last; ++j)
            if (chord(start, j) >= step) return j;
        return last + 1;
    };

    // First walk: how many motifs fit, and what the last, short one leaves.
    int walks = 0;
    bool shortLast = false;
    double rest = 0;
    for (int start = 0; start < last;) {
        ++walks;
        const int end = motifEnd(start, FStep);
        if (end > last) {
            shortLast = true;
            rest = chord(start, last);
            break;
        }
        start = end;
    }
    // A short rest is shared out: a small one widens the other motifs, a
    // larger one makes every motif a little shorter so that one more fits.
    double step = FStep;
    int count = walks;
    if (shortLast && walks > 1 && rest < 0.9 * FStep) {
        if (rest < FStep / 2) {
            step = FStep + RoundToPixels(rest / (walks - 1));
            count = walks - 1;
        } else {
            step = (rest + FStep * (walks - 1)) / walks;
        }
    }
    if (!(count <= pixels)) return std::nullopt;

    // Second walk: the motifs themselves; the last one runs to the end.
    std::vector<TMotifPlace> places;
    places.reserve(static_cast<std::size_t>(count));
    for (int k = 0, start = 0; k < count && start < last; ++k) {
        const int end = k == count - 1 ? last : std::min(motifEnd(start, step), last);
        places.push_back({samples[start], samples[end], RoundToPixels(chord(start, end)) / FStep});
        start = end;
    }
    return places;
}
