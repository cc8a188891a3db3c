// Rulers and the outline overlays drawn over a picture: the crossed tick rulers (around the
// mirror centre in centimetres or inches, or free ones the user drags), the clicked edge
// points, the area being entered and the excluded regions.
//
// All drawing goes through the canvas in screen pixels (image position × zoom).
#pragma once

#include <vector>

#include "image/excluded_regions.h"
#include "image/int_point.h"
#include "image/outline_editor.h"
#include "raster/argb_image.h"
#include "raster/canvas.h"

namespace qm::image {

//! Millimetres per ruler unit: 1 cm, or 1 inch.
inline constexpr double kMmPerCentimetre = 10.0;
inline constexpr double kMmPerInch = 1.0 / 0.03937007874015748;

//! Crossed rulers about (centreX, centreY), 1-pixel pen in `colour`, `pixelsPerUnit` screen
//! pixels per unit:
//!  - for q = 0, u, 2u, … while centreX + q < width or centreX − q > 0: long ticks
//!    (centreY ± 10) at x = centreX ± q, short ticks (centreY ± 5) at x = centreX ± (q + u/2),
//!    and with `circles` a circle of radius q about the centre;
//!  - likewise along y: long ticks (centreX ± 10) at y = centreY ± q, short ones (± 5) at
//!    centreY ± (q + u/2), while centreY + q < height or centreY − q > 0;
//!  - with `endMarkers`, drag handles in the colour at alpha 150: a triangle (cx, h − 10),
//!    (cx − 10, h − 5), (cx + 10, h − 5) over a 20 × 10 rectangle at (cx − 10, h − 5), and a
//!    triangle (w − 10, cy), (w − 5, cy + 10), (w − 5, cy − 10) beside a 10 × 20 rectangle
//!    at (w − 5, cy − 10).
//! The tick at q = 0 is drawn once. A unit below one screen pixel (or not finite) draws no
//! ticks: they would merge into a bar, and the loop would not end in reasonable time; at
//! most 100000 tick positions are drawn per axis.
void DrawRuler(raster::Canvas& canvas, double width, double height, double centreX, double centreY,
               double pixelsPerUnit, raster::Argb colour, bool endMarkers, bool circles);

//! Screen pixels per centimetre (metric) or inch of a mirror whose outline has radius x
//! `radiusX` image pixels and whose diameter is `mirrorDiameterMm`:
//! zoom × 2 × radiusX / (diameter × 0.1) or zoom × 2 × radiusX / (diameter × 0.03937…).
double RulerPixelsPerUnit(double zoom, double radiusX, double mirrorDiameterMm, bool metric);

//! The colours of the outline overlays (the "Colors" settings).
struct OverlayColours {
  raster::Argb outsideEllipse = 0xFFFFFFFF;  // mirror outline and its points
  raster::Argb insideEllipse = 0xFF0000FF;   // obstruction and the area being entered
  raster::Argb ruler = 0xFF000000;
};

//! The rulers of the interferogram when editor.rulersOn: with a mirror outline (radius x
//! non-zero) centred on it, unit 1 cm when `metric` else 1 inch, out to the edges of the
//! imageWidth × imageHeight picture (× zoom); without one the free rulers at (rulerX,
//! rulerY) × zoom with a 25-pixel unit and their drag handles. White while the editor's
//! ruler highlight is on, else `colour`.
void DrawOutlineRulers(raster::Canvas& canvas, const OutlineEditor& editor, double zoom,
                       int imageWidth, int imageHeight, double mirrorDiameterMm, bool metric,
                       raster::Argb colour);

//! A cross of ±3 screen pixels at each point × zoom (truncated), 1-pixel pen.
void DrawEdgePoints(raster::Canvas& canvas, const std::vector<IntPoint>& points, double zoom,
                    raster::Argb colour);

//! The area being entered: its points as crosses and, for a polygon, the open line through
//! them in order.
void DrawAreaEntry(raster::Canvas& canvas, const ExcludedRegions& regions, double zoom,
                   raster::Argb colour);

//! Every region filled over the picture (× zoom), the current one in kCurrentColour and
//! the others in kOtherColour (translucent).
void DrawExcludedRegions(raster::Canvas& canvas, const ExcludedRegions& regions, double zoom);

//! Outline-editing overlay: the mirror's edge points (outsideEllipse) and the
//! obstruction's (insideEllipse), and in area mode the area being entered (insideEllipse).
void DrawOutlinePoints(raster::Canvas& canvas, const OutlineEditor& editor, double zoom,
                       const OverlayColours& colours);

//! The two outlines: the mirror in outsideEllipse, the obstruction in insideEllipse.
void DrawOutlines(raster::Canvas& canvas, const OutlineEditor& editor, double zoom,
                  const OverlayColours& colours);

}  // namespace qm::image
