#pragma once
// The stored-field tags of the round figures' records (TCircle, TEllipse,
// TArc, TElpArc and the classes built on them). The brush, the arc style,
// the angles of the arcs and the whole-number radii of old records carry the
// same tags in every class; the radii stored as doubles are numbered per
// class in the order the class writes them.

#include <cstdint>

namespace RoundTags {

inline constexpr std::uint8_t kBrushColor = 20;
// Radii of old records in tenths; an ellipse's A and B radius.
inline constexpr std::uint8_t kLegacyRadius = 21;
inline constexpr std::uint8_t kLegacyRadiusA = 21;
inline constexpr std::uint8_t kLegacyRadiusB = 22;
inline constexpr std::uint8_t kBrushStyle = 90;
inline constexpr std::uint8_t kArcStyle = 91;

// The angles of both arcs.
inline constexpr std::uint8_t kStartAngle = 220;
inline constexpr std::uint8_t kEndAngle = 221;

inline constexpr std::uint8_t kCircleRadius = 220;
inline constexpr std::uint8_t kEllipseRadiusA = 220;
inline constexpr std::uint8_t kEllipseRadiusB = 221;
inline constexpr std::uint8_t kArcRadius = 222;
inline constexpr std::uint8_t kElpArcRadiusA = 222;
inline constexpr std::uint8_t kElpArcRadiusB = 223;

} // namespace RoundTags
