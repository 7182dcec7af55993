#pragma once
// The straight dimension lines: THDimLine measures the horizontal distance
// of P1 and P2, TVDimLine the vertical one, TADimLine the distance along the
// two points and TCDimLine a diameter (its dimension line lies on P1–P2; it
// keeps only the two points, P3 is a construction point while editing).

#include "model/dimensions/DimLine.h"

class THDimLine : public TDimLine {
public:
    using TDimLine::TDimLine;

    static const TFigureClass& StaticClass();
    const TFigureClass& Class() const override;

    QString GetTypeName() const override;
    double MeasuredLength() const override;
    TDimensionLayout Layout() const override { return TDimensionLayout::Horizontal; }

protected:
    int MaxLabeling() const override { return 6; }
    int ShortLabeling() const override { return 2; }
    // P3 in the middle of P1 and P2 in X, at the height of `through`.
    void PlaceLinePoint(const TDoublePoint& through) override;
};

class TVDimLine : public TDimLine {
public:
    using TDimLine::TDimLine;

    static const TFigureClass& StaticClass();
    const TFigureClass& Class() const override;

    QString GetTypeName() const override;
    double MeasuredLength() const override;
    TDimensionLayout Layout() const override { return TDimensionLayout::Vertical; }

protected:
    int MaxLabeling() const override { return 6; }
    int ShortLabeling() const override { return 1; }
    // P3 in the middle of P1 and P2 in Y, at the X of `through`.
    void PlaceLinePoint(const TDoublePoint& through) override;
};

class TADimLine : public TDimLine {
public:
    using TDimLine::TDimLine;

    static const TFigureClass& StaticClass();
    const TFigureClass& Class() const override;

    QString GetTypeName() const override;
    double MeasuredLength() const override;
    TDimensionLayout Layout() const override { return TDimensionLayout::Aligned; }

protected:
    int MaxLabeling() const override { return 2; }
    bool StoresAlwaysHorizontal() const override { return true; }
    // P3 where the perpendicular bisector of P1–P2 meets the parallel to
    // P1–P2 through `through`.
    void PlaceLinePoint(const TDoublePoint& through) override;
    // A moved measured point keeps the dimension line at its distance.
    void MovePoint(int index, const TDoublePoint& p) override;
};

class TCDimLine : public TDimLine {
public:
    using TDimLine::TDimLine;

    static const TFigureClass& StaticClass();
    const TFigureClass& Class() const override;

    void Initialize() override;
    QString GetTypeName() const override;
    double MeasuredLength() const override;
    TDimensionLayout Layout() const override { return TDimensionLayout::Diameter; }
    // Complete at the second click, which gives P2.
    bool RubberClick(int clickNo, double x, double y) override;

protected:
    int MaxLabeling() const override { return 2; }
    bool StoresAlwaysHorizontal() const override { return true; }
    bool StoresGuides() const override { return true; }
    // As the aligned dimension's (P3 is not stored).
    void PlaceLinePoint(const TDoublePoint& through) override;
    // The dimension line lies on P1–P2.
    TDoublePoint LinePoint() const override;
};

// Where the perpendicular bisector of a–b meets the parallel to a–b through
// `through`; `through` itself when a and b coincide.
TDoublePoint PointOnBisector(const TDoublePoint& a, const TDoublePoint& b, const TDoublePoint& through);
