// The rainbow colour table shared by every height-to-colour picture of the program.
#pragma once

#include <array>

#include "raster/argb_image.h"

namespace qm::display {

//! Number of entries of the colour table: indices 0 … 300.
inline constexpr int kColourTableSize = 301;

using ColourTableArray = std::array<raster::Argb, kColourTableSize>;

//! The 301-entry rainbow, opaque 0xAARRGGBB. Entry i has the hue angle
//! θ = i × 2π/350 (the table covers 300/350 of one turn) with red = trunc(110 cos(θ + 2π/3)
//! + 141), green = trunc(110 cos(θ + 4π/3) + 111), blue = trunc(110 cos θ + 141); entry 0 is
//! then replaced by opaque black, the marker colour. It runs from violet-blue (entry 1)
//! through cyan, green, yellow and orange to purple (entry 300). Built once, on first use
//! (thread-safe), and never changed.
const ColourTableArray& ColourTable();

}  // namespace qm::display
