/*
 * Test helpers for the round figures. RegisterRoundClasses makes ten figure classes known to the
 * factory. Load feeds a byte vector through a TMemoryStream into TFigure::CreateFromStream, and As
 * and Own cast what comes back. TRecordBuilder writes such byte vectors tag by tag, so tests can
 * hand-build records in older layouts and load them back. EXPECT_POINT_NEAR compares both
 * coordinates of a point against one tolerance.
 */
#pragma once
// Helpers of the round figure tests: records written and read back, a record
// builder for older layouts, point comparisons and the classes registered.

#include "FigureRecordSupport.h"
#include "support/FakeDocument.h"

#include "model/figures/Arc.h"
#include "model/figures/Circle.h"
#include "model/figures/Ellipse.h"
#include "model/figures/ElpArc.h"
#include "model/figures/Hellical.h"
#include "model/figures/Line.h"
#include "model/figures/Polyline.h"

#include <gtest/gtest.h>
#include <cstring>
#include <initializer_list>

namespace round_test {

// The ten round and line figure classes are registered here so that CreateFromStream can build
// them from their stored class names.
inline void RegisterRoundClasses() {
    for (const TFigureClass* cls :
         {&TCircle::StaticClass(), &TUserCircle::StaticClass(), &TEllipse::StaticClass(),
          &TUserEllipse::StaticClass(), &TArc::StaticClass(), &TUserArc::StaticClass(), &TElpArc::StaticClass(),
          &THellical::StaticClass(), &TLine::StaticClass(), &TPolyline::StaticClass()})
        RegisterFigureClass(*cls);
}

// Without a document, both the layer and the document passed on are null; with one, figures land
// on its first layer.
inline std::unique_ptr<TFigure> Load(const std::vector<std::uint8_t>& bytes, TFigureDocument* doc = nullptr) {
    TMemoryStream in(bytes);
    return TFigure::CreateFromStream(in, doc ? doc->LayerAt(0) : nullptr, doc, true);
}

// Returns null when the figure is not a T.
template <typename T> T* As(const std::unique_ptr<TFigure>& figure) { return dynamic_cast<T*>(figure.get()); }
// Gives an empty pointer when the figure is not a T.
template <typename T> std::unique_ptr<T> Own(TFigure* figure) { return std::unique_ptr<T>(dynamic_cast<T*>(figure)); }

// actual is evaluated once into p_, and do/while(0) lets the macro stand as a single statement.
#define EXPECT_POINT_NEAR(actual, ex, ey, tol)                                                                         \
    do {                                                                                                               \
        const TDoublePoint p_ = (actual);                                                                              \
        EXPECT_NEAR(p_.X, (ex), (tol));                                                                                \
        EXPECT_NEAR(p_.Y, (ey), (tol));                                                                                \
    } while (0)

// A record written item by item.
class TRecordBuilder {
public:
    // Strings are stored as their bytes followed by a zero terminator.
    void Str(const char* text) {
        FStream.Write(text, std::strlen(text));
        FStream.WriteU8(0);
    }
    // Byte, Int and Double each write one tag byte followed by the value in the stream's own
    // encoding.
    void Byte(std::uint8_t tag, std::uint8_t v) {
        FStream.WriteU8(tag);
        FStream.WriteU8(v);
    }
    void Int(std::uint8_t tag, std::int32_t v) {
        FStream.WriteU8(tag);
        FStream.WriteI32(v);
    }
    void Double(std::uint8_t tag, double v) {
        FStream.WriteU8(tag);
        FStream.WriteDouble(v);
    }
    void TaggedStr(std::uint8_t tag, const char* text) {
        FStream.WriteU8(tag);
        Str(text);
    }
    // Tag 152 is followed by the byte count, 8 per double; four coordinates give 32.
    void Points(std::initializer_list<double> coordinates) {
        FStream.WriteU8(152);
        FStream.WriteI32(static_cast<std::int32_t>(coordinates.size() * 8));
        for (double c : coordinates) FStream.WriteDouble(c);
    }
    // Class name, name, the pen and the points, up to the end marker.
    void Base(const char* className, std::initializer_list<double> coordinates, double angle = 0) {
        Str(className);
        Str("Old1");
        Int(21, 0);
        Double(221, angle);
        Int(24, static_cast<std::int32_t>(coordinates.size() / 2));
        Int(26, 1);
        Int(27, 0);
        Int(28, 0);
        Points(coordinates);
        TaggedStr(180, "BaseEnd");
    }
    // Hands over everything written so far via the stream's TakeData.
    std::vector<std::uint8_t> Bytes() { return FStream.TakeData(); }

private:
    TMemoryStream FStream;
};

} // namespace round_test
