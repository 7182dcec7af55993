#pragma once
// TSurfaceSettings: what a drawing stores about its page and surface (page
// size and layout, colours, grid step, zero corners, ruler system, zoom,
// guide lines), with the rules that tie page size, layout and orientation
// together. The drawing document owns one; the surface shows and edits it.

#include "model/Enums.h"
#include "platform/Canvas.h"
#include "render/SurfaceTypes.h"

#include <memory>
#include <vector>

struct TSurfaceSettings {
    // Zoom in percent.
    static constexpr int kMinZoom = 1;
    static constexpr int kMaxZoom = 3000;

    int ZoomScale = 100;
    double WorkWidth = 100.0;
    double WorkHeight = 100.0;
    TPageLayout PageLayout = TPageLayout::plCustom;
    TPageOrient PageOrient = TPageOrient::poPortrait;
    TColor PageColor = 0xFFFFFF;
    TColor BackGround = 0xFFFFFF;
    // Millimetres (metric) or sixteenths of an inch (inch).
    double GridStep = 5.0;
    TColor GridColor = 0xC0C0C0;
    TColor GuideColor = 0x008000;
    TRulerSystem RulerSystem = TRulerSystem::rsMetric;
    TVertZero VerticalZero = TVertZero::vzTop;
    THorzZero HorizontalZero = THorzZero::vzLeft;
    std::vector<std::unique_ptr<TGuideLine>> Guides;

    // A width or height makes the layout custom and the orientation follow
    // the sides; a value that is not a positive number is ignored (false).
    bool SetWorkWidth(double value);
    bool SetWorkHeight(double value);
    // A standard layout takes its size in the current orientation; true when
    // the size was set.
    bool SetPageLayout(TPageLayout value);
    // Swaps the sides when they contradict the orientation; true then.
    bool SetPageOrient(TPageOrient value);
    // Converts the grid step between millimetres and sixteenths of an inch;
    // false when the system does not change.
    bool SetRulerSystem(TRulerSystem value);
    // A guide at a finite position; none otherwise.
    TGuideLine* AddGuide(std::uint8_t kind, double position);
};
