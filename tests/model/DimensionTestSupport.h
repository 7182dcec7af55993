#pragma once
// Helpers of the dimension tests: the classes registered, the process-wide
// dimension settings put back after a test, and dimensions made in a fake
// document.

#include "RoundTestSupport.h"

#include "model/dimensions/ArcDimLine.h"
#include "model/dimensions/DimensionSettings.h"
#include "model/dimensions/LinearDimLines.h"
#include "model/dimensions/OwnedDimensions.h"
#include "model/figures/Rectangle.h"

namespace dimension_test {

using namespace round_test;

inline void RegisterDimensionClasses() {
    RegisterRoundClasses();
    for (const TFigureClass* cls :
         {&THDimLine::StaticClass(), &TVDimLine::StaticClass(), &TADimLine::StaticClass(), &TCDimLine::StaticClass(),
          &TArcDimLine::StaticClass(), &TRectangle::StaticClass()})
        RegisterFigureClass(*cls);
}

// The dimension settings are process-wide: every test leaves the defaults.
class TSettingsGuard {
public:
    TSettingsGuard() { Reset(); }
    ~TSettingsGuard() { Reset(); }
    TSettingsGuard(const TSettingsGuard&) = delete;
    TSettingsGuard& operator=(const TSettingsGuard&) = delete;

private:
    static void Reset() {
        SetDimensionFormat(QStringLiteral("0"));
        SetDimensionDivisor(1);
    }
};

template <typename T> std::unique_ptr<T> MakeDimension(TFigureDocument* doc, const TDoublePoint& p1,
                                                       const TDoublePoint& p2, const TDoublePoint& p3) {
    std::unique_ptr<TFigure> figure = NewFigure(T::StaticClass(), doc ? doc->LayerAt(0) : nullptr, doc);
    figure->SetPoint(1, p1);
    figure->SetPoint(2, p2);
    figure->SetPoint(3, p3);
    return std::unique_ptr<T>(static_cast<T*>(figure.release()));
}

inline std::unique_ptr<TArcDimLine> MakeArcDimension(TFigureDocument* doc, const TDoublePoint& centre, double radius,
                                                     double start, double end) {
    std::unique_ptr<TFigure> figure =
        NewFigure(TArcDimLine::StaticClass(), doc ? doc->LayerAt(0) : nullptr, doc);
    auto* arc = static_cast<TArcDimLine*>(figure.get());
    arc->SetArc(centre, radius, start, end);
    return std::unique_ptr<TArcDimLine>(static_cast<TArcDimLine*>(figure.release()));
}

// The owned dimension `i` of a figure as the class it must be.
template <typename T> T* OwnedDimension(const TFigure& owner, std::size_t i = 0) {
    return i < owner.FDimensions.size() ? dynamic_cast<T*>(owner.FDimensions[i].get()) : nullptr;
}

} // namespace dimension_test
