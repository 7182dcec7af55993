#pragma once
// Where the motifs of a pen pattern go along the pieces of a poly-Bézier
// path: a whole number of motifs per piece, stretched so that they fill the
// piece. Places are world points; sizes are measured against device pixels
// through the engine's installed conversions, so one layout serves the
// screen, page images, metafiles and printers at every zoom.

#include "model/figures/FigureEngine.h"
#include "model/figures/Pattern.h"

#include <cstddef>
#include <optional>
#include <vector>

// One motif: drawn from Start, turned towards End, its X stretched by Scale.
struct TMotifPlace {
    TDoublePoint Start;
    TDoublePoint End;
    double Scale = 1;
};

// The places of the motifs along one piece; none when the piece is drawn as
// its plain curve instead.
using TPiecePlaces = std::optional<std::vector<TMotifPlace>>;

class TPatternLayout {
public:
    // Parameter steps a curved piece is walked in.
    static constexpr int CurveSamples = 500;
    // The most drawing work one outline may take: the motifs of all its
    // pieces times their cost. A piece or an outline that would take more is
    // drawn as its plain curve, so a tiny motif on a long curve (or a damaged
    // pattern) neither stalls the drawing nor allocates without bound.
    static constexpr std::size_t MaxWork = 250000;

    // The engine and the pattern must outlive the layout.
    TPatternLayout(const TFigureEngine& engine, const TPattern& pattern);

    // False for a pattern that cannot be laid out: a motif length that is
    // not positive, a negative gap, a value that is not finite, or a motif
    // without path and objects. Such a pattern draws the plain curve.
    bool Usable() const { return FUsable; }

    // The motifs along the piece from p0 with controls p1, p2 to p3: straight
    // when p1 equals p0 and p2 equals p3 (exactly), curved otherwise. None for
    // an unusable pattern, a piece shorter than a device pixel or with a
    // point that is not finite, and a piece that would take more motifs than
    // it is device pixels long.
    TPiecePlaces Piece(const TDoublePoint& p0, const TDoublePoint& p1, const TDoublePoint& p2,
                       const TDoublePoint& p3) const;
    TPiecePlaces Straight(const TDoublePoint& a, const TDoublePoint& b) const;
    TPiecePlaces Curved(const TDoublePoint& p0, const TDoublePoint& p1, const TDoublePoint& p2,
                        const TDoublePoint& p3) const;

    // What drawing one motif costs (its path steps and object points, at
    // least 1): the drawer bounds the work of one outline with it.
    std::size_t MotifCost() const { return FMotifCost; }

private:
    // A world length rounded to whole device pixels.
    double RoundToPixels(double length) const;
    double DeviceDistance(const TDoublePoint& a, const TDoublePoint& b) const;

    const TFigureEngine& FEngine;
    double FLength = 0;
    double FGap = 0;
    double FStep = 0;
    // Device pixels per world unit (0: lengths are not rounded).
    double FPixelsPerUnit = 0;
    bool FUsable = false;
    std::size_t FMotifCost = 1;
};
