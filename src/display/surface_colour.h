// Colours of the lit three-dimensional surface: a displayed height to an RGB triple.
#pragma once

namespace qm::display {

//! How the 3-D surface is drawn; it also selects the colour mapping of SurfaceColour.
enum class PolygonMode {
  kWireFrame,  //!< lines only; a blue-cyan-green-yellow-red ramp
  kSolid,      //!< filled quads; the rainbow ColourTable
};

//! Red, green and blue in 0 … 1, as OpenGL colours take them.
struct SurfaceRgb {
  double r = 0;
  double g = 0;
  double b = 0;
  friend bool operator==(const SurfaceRgb&, const SurfaceRgb&) = default;
};

//! The colour scale of the 3-D surface. Heights are in displayed 3-D units: waves ×
//! `surfaceScale`.
struct SurfaceColourScale {
  double colourFloor = 0;    // displayed units: lower end of the colour scale
  double colourTop = 1;      // displayed units: upper end of the colour scale
  bool greyShading = false;  // true: uniform light grey, shaded by the lighting only
  PolygonMode polygonMode = PolygonMode::kWireFrame;
  bool greyLimit = false;     // "3D Grey Limit": heights inside the wave limit are light grey
  double waveLimit = 0.125;   // waves
  double surfaceScale = 200;  // vertical exaggeration, displayed units per wave

  double colourSpan() const { return colourTop - colourFloor; }
};

//! Dark grey of heights at or below the floor of the scale (within 0.001 units).
inline constexpr SurfaceRgb kSurfaceFloorGrey{0.2, 0.2, 0.2};
//! Light grey of grey shading and of the grey-limit band.
inline constexpr SurfaceRgb kSurfaceLightGrey{0.6, 0.6, 0.6};

//! Colour of a surface vertex of displayed height `height` (waves × surfaceScale).
//! t = (height − colourFloor) / colourSpan, clamped to 0 … 1, picks the colour:
//!  - height ≤ colourFloor + 0.001: kSurfaceFloorGrey;
//!  - grey shading: kSurfaceLightGrey;
//!  - solid: ColourTable()[trunc(300 t)] (so t < 1/300 is the black entry 0); with the grey
//!    limit on, heights within ±waveLimit × surfaceScale are light grey;
//!  - wire frame: dark blue (0, 0, 0.5) at t = 0 through blue, cyan, green, yellow (t = 11/17)
//!    and red (t = 15/17) to dark red (0.5, 0, 0) at t = 1; with the grey limit on, heights
//!    within half that band (±waveLimit × surfaceScale / 2) are light grey.
//! A height that is not a number takes the bottom of the ramp (t = 0).
SurfaceRgb SurfaceColour(double height, const SurfaceColourScale& scale);

}  // namespace qm::display
