// TPolyline: crossings with a cutting line, splitting at a point, the offset
// outline and the collected outline vectors.
#include "model/figures/Polyline.h"
#include "model/figures/Pattern.h"

#include "model/geometry/Geometry.h"
#include "model/geometry/PolylineGeometry.h"

#include <algorithm>

namespace {
// How far a point may lie from a segment and still be on it when splitting.
constexpr double kSplitTolerance = 0.05;

// A value-initialised segment, stored as the filler after the last node of every open piece built
// below, so each piece keeps one segment per node.
TPlSegment Straight() { return TPlSegment{}; }
} // namespace

// Appends each crossing of the line through a and b with the drawn segments. Duplicates are
// checked only against points added by this call, from index first on, so points the array already
// held are never compared or removed.
bool TPolyline::IntersectLine(const TDoublePoint& a, const TDoublePoint& b, TDoublePointArr& points) {
    // Brings the segment list to one entry per node before Seg(i) is read.
    SyncSegments();
    const std::size_t first = points.size();
    const auto add = [&](const TDoublePoint& p) {
        // A crossing through a node is reported by both of its segments.
        for (std::size_t k = first; k < points.size(); ++k)
            if (SamePoint(points[k], p)) return;
        points.push_back(p);
    };
    for (int i = 1; i <= DrawnSegmentCount(); ++i) {
        const TDoublePoint start = Node(i);
        const TDoublePoint end = Node(i + 1);
        const TPlSegment& segment = Seg(i);
        if (segment.IsBezier()) {
            const TCubic curve{start, segment.Ctrl1, segment.Ctrl2, end};
            for (double t : CubicSegmentCrossings(curve, a, b)) add(CubicPoint(curve, t));
        } else if (segment.IsArc()) {
            // An arc whose two ends coincide is skipped and adds no crossings.
            if (SamePoint(start, end)) continue;
            for (const TDoublePoint& p : ArcSegmentCrossings(segment.Centre(), start, end, segment.Inverted, a, b))
                add(p);
        } else {
            TDoublePoint p;
            if (SegmentsIntersect(start, end, a, b, p)) add(p);
        }
    }
    // True only when this call added at least one point, whatever the array held before.
    return points.size() > first;
}

// The knife line and FKnifeFlag are set only around the base-class cut, so code reached from it
// can read them; the flag is lowered again whatever the result.
bool TPolyline::CutByLine(const TDoublePoint& a, const TDoublePoint& b, std::vector<TFigure*>& list) {
    FKnifeA = a;
    FKnifeB = b;
    FKnifeFlag = true;
    const bool cut = TLine::CutByLine(a, b, list);
    FKnifeFlag = false;
    return cut;
}

// Splits at the first drawn segment that passes within kSplitTolerance of p. A closed polyline
// becomes one open piece that starts and ends at the cut; an open one becomes two pieces meeting
// there. Returns false with fewer than two nodes, when no segment is near p, or when an open
// polyline is hit at an end node.
bool TPolyline::SplitAtPoint(const TDoublePoint& p, std::vector<TFigure*>& list) {
    SyncSegments();
    const int n = FPointCount;
    if (n < 2) return false;
    for (int i = 1; i <= DrawnSegmentCount(); ++i) {
        const TDoublePoint start = Node(i);
        const TDoublePoint end = Node(i + 1);
        // A zero-length segment can't be split and is passed over.
        if (SamePoint(start, end)) continue;
        const TPlSegment& segment = Seg(i);
        TDoublePoint q = p;
        TPlSegment first = segment;  // from the segment's start to q
        TPlSegment second = segment; // from q to the segment's end
        if (segment.IsBezier()) {
            const TCubic curve{start, segment.Ctrl1, segment.Ctrl2, end};
            double distance = 0;
            const double t = NearestCubicParameter(curve, p, distance);
            if (distance > kSplitTolerance) continue;
            TCubic left, right;
            // The halves meet on the curve at t, so q moves from p to left.P3, at most
            // kSplitTolerance away, and each half gets its own control points.
            SubdivideCubic(curve, t, left, right);
            q = left.P3;
            first.Ctrl1 = left.P1;
            first.Ctrl2 = left.P2;
            second.Ctrl1 = right.P1;
            second.Ctrl2 = right.P2;
            // The halves share a tangent at q, so the new node starts smooth.
            second.Smooth = true;
        } else if (segment.IsArc()) {
            if (!PointOnArcSegment(segment.Centre(), start, end, segment.Inverted, p, kSplitTolerance)) continue;
        } else {
            double t = 0;
            if (DistanceToSegment(start, end, p, t) > kSplitTolerance) continue;
        }
        second.HasDimension = first.HasDimension = false;

        // Nodes and segments in the original order, 0-based.
        TDoublePointArr nodes(FPoints.begin(), FPoints.begin() + n);
        const std::vector<TPlSegment>& segs = FSegments;
        // k is the 0-based number of the hit segment, which runs from node k to node (k + 1) % n.
        const int k = i - 1;
        TDoublePointArr nodesA, nodesB;
        std::vector<TPlSegment> segsA, segsB;
        const bool atStart = SamePoint(q, start);
        const bool atEnd = SamePoint(q, end);
        // A q lying on an existing node adds no new node.
        if (atStart || atEnd) {
            // The cut goes through node m.
            const int m = atStart ? k : (k + 1) % n;
            // Rotated so node m comes first and again last: n = 4 and m = 2 give nodes 2, 3, 0, 1,
            // 2, with the filler after the repeated node.
            if (FClosed) {
                for (int j = 0; j < n; ++j) {
                    nodesA.push_back(nodes[static_cast<std::size_t>((m + j) % n)]);
                    segsA.push_back(segs[static_cast<std::size_t>((m + j) % n)]);
                }
                nodesA.push_back(nodes[static_cast<std::size_t>(m)]);
                segsA.push_back(Straight());
            } else {
                if (m == 0 || m == n - 1) return false; // an open end: nothing to cut off
                // Piece A takes nodes 0 to m, piece B nodes m to n-1 with the original's own last
                // segment: n = 5 and m = 2 give A = 0, 1, 2 and B = 2, 3, 4.
                for (int j = 0; j <= m; ++j) nodesA.push_back(nodes[static_cast<std::size_t>(j)]);
                segsA.assign(segs.begin(), segs.begin() + m);
                segsA.push_back(Straight());
                for (int j = m; j < n; ++j) {
                    nodesB.push_back(nodes[static_cast<std::size_t>(j)]);
                    segsB.push_back(segs[static_cast<std::size_t>(j)]);
                }
            }
        } else if (FClosed) {
            // Starts at q with the second half: n = 3 and k = 1 give q, 2, 0, 1, q, with segment 1
            // replaced by the first half.
            nodesA.push_back(q);
            segsA.push_back(second);
            for (int j = k + 1; j < n; ++j) {
                nodesA.push_back(nodes[static_cast<std::size_t>(j)]);
                segsA.push_back(segs[static_cast<std::size_t>(j)]);
            }
            for (int j = 0; j <= k; ++j) {
                nodesA.push_back(nodes[static_cast<std::size_t>(j)]);
                segsA.push_back(j < k ? segs[static_cast<std::size_t>(j)] : first);
            }
            nodesA.push_back(q);
            segsA.push_back(Straight());
        } else {
            // Piece A ends at q after the first half; piece B starts at q with the second half and
            // keeps the rest.
            for (int j = 0; j <= k; ++j) nodesA.push_back(nodes[static_cast<std::size_t>(j)]);
            nodesA.push_back(q);
            segsA.assign(segs.begin(), segs.begin() + k);
            segsA.push_back(first);
            segsA.push_back(Straight());
            nodesB.push_back(q);
            segsB.push_back(second);
            for (int j = k + 1; j < n; ++j) {
                nodesB.push_back(nodes[static_cast<std::size_t>(j)]);
                segsB.push_back(segs[static_cast<std::size_t>(j)]);
            }
        }
        // Each piece copies this figure's style; ownership passes to list as a raw pointer.
        std::unique_ptr<TPolyline> pieceA = NewPieceLike();
        // Pieces are stored open, even those cut from a closed polyline.
        pieceA->SetGeometry(nodesA, segsA, false);
        list.push_back(pieceA.release());
        if (!nodesB.empty()) {
            std::unique_ptr<TPolyline> pieceB = NewPieceLike();
            pieceB->SetGeometry(nodesB, segsB, false);
            list.push_back(pieceB.release());
        }
        return true;
    }
    return false;
}

// Offsets every drawn segment, which may give several pieces or none, and joins them. Each joined
// piece adds its start as a node and its kind; arcs also add their centre in both control points
// and their direction. Returns null for fewer than two nodes or no pieces.
std::unique_ptr<TFigure> TPolyline::CreateOffsetFigure(double distance) {
    SyncSegments();
    if (FPointCount < 2) return nullptr;
    std::vector<TOffsetPiece> pieces;
    for (int i = 1; i <= DrawnSegmentCount(); ++i) {
        const std::vector<TOffsetPiece> offset = OffsetSegment(Seg(i), Node(i), Node(i + 1), distance);
        pieces.insert(pieces.end(), offset.begin(), offset.end());
    }
    if (pieces.empty()) return nullptr;
    pieces = JoinOffsetPieces(std::move(pieces), FClosed);
    TDoublePointArr nodes;
    std::vector<TPlSegment> segments;
    for (const TOffsetPiece& piece : pieces) {
        nodes.push_back(piece.Start);
        TPlSegment segment;
        segment.Kind = piece.Kind;
        if (piece.Kind == SegmentKind::Arc) {
            segment.Ctrl1 = segment.Ctrl2 = piece.Centre;
            segment.Inverted = piece.Inverted;
        }
        segments.push_back(segment);
    }
    // An open result needs the last piece's end as a final node; a closed one runs from the last
    // piece's start back to the first node.
    if (!FClosed) {
        nodes.push_back(pieces.back().End);
        segments.push_back(Straight());
    }
    std::unique_ptr<TPolyline> result = NewPieceLike();
    result->SetGeometry(nodes, segments, FClosed);
    return result;
}

// Holds the nodes only, shifted so that origin becomes (0, 0); control points and arc centres are
// not included. Closed figures give a polygon.
void TPolyline::CollectVectors(std::vector<TVectorObject>& list, const TDoublePoint& origin) {
    TVectorObject outline{FClosed ? TVectorObject::Polygon : TVectorObject::Polyline, {}};
    for (int i = 1; i <= FPointCount; ++i) {
        const TDoublePoint p = GetPoint(i);
        outline.Points.push_back(DoublePoint(p.X - origin.X, p.Y - origin.Y));
    }
    list.push_back(std::move(outline));
}
