#pragma once
// The engine renderer that draws a metafile into a four-cornered box: the
// picture of metafile figures and the caches of rich text and embedded
// objects.

#include "metafile/MetafilePlayer.h"
#include "model/figures/FigureEngine.h"

#include <array>

class TVXDrawEngine;

// Draws the metafile into the box of the four corners (world points: P1 where
// the picture's top-left goes, P2 along its width, P4 along its height) on the
// engine's canvas. The pen is the picture's starting pen (in copy mode, with
// a clear brush). An empty region slot receives the box's polygon region
// (unless the engine keeps no regions). Without stretching the picture is
// drawn unscaled at the box's origin. The options' record callback sees
// every record before it is played.
void DrawMetafileInBox(TVXDrawEngine& engine, const TMetafile& metafile, const std::array<TDoublePoint, 4>& corners,
                       const TPenSpec& pen, TRegionSlot& region, bool stretch, const TPlayOptions& options = {});
