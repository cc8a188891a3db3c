// Rotating and mirroring a measured wavefront, and the bilinear sample they rest on.
//
// Each transform returns a new list entry (name, outline, obstruction, grid of the source's
// size) and leaves the source alone; the caller adds it to the wavefront list, fits the 42
// terms to the new grid and stores that fit as the Zernike set of the same name.
//
// Grid conventions: values in waves, 0.0 = no data, pixel (x, y) at index y * width + x with
// its centre at (x + 0.5, y + 0.5) in the ellipse coordinates (image y down). A continuous
// ellipse position (px, py) therefore lies at index position (px - 0.5, py - 0.5). Every
// grid passed in holds width x height values, as WavefrontGrid keeps them.
#pragma once

#include <span>
#include <string>

#include "image/ellipse_outline.h"
#include "optics/zernike_set.h"
#include "wavefront/wavefront_grid.h"

namespace qm::wavefront {

//! Entry names of the transforms (printf formats; the source entry's name, then for the
//! rotation the angle in degrees).
inline constexpr char kFlippedLrNameFormat[] = "%s flipped lr";
inline constexpr char kFlippedVerticalNameFormat[] = "%s flipped vertical";
inline constexpr char kRotatedNameFormat[] = "%s rotated %6.3lf";

//! Degrees to radians for a wavefront rotation: the same factor the rotation of Zernike
//! sets uses, so a grid and its fitted set turn by the same angle.
inline constexpr double kWavefrontRotationDegreesToRadians =
    optics::kZernikeRotationDegreesToRadians;

//! Texts of the "Rotate" dialog (147) opened by "Transforms" -> "Rotate Wavefront".
inline constexpr char kRotateMenuText[] = "Transforms";
inline constexpr char kRotateCommandText[] = "Rotate Wavefront";
inline constexpr char kRotateDialogTitle[] = "Rotate";
inline constexpr char kRotateChoiceText[] = "Rotate";                   // radio 1434
inline constexpr char kFlipHorizontalChoiceText[] = "Flip Horizontal";  // radio 1435
inline constexpr char kFlipVerticalChoiceText[] = "Flip Vertical";      // radio 1436
inline constexpr char kRotateAngleLabel[] = "Angle:";                   // edit 1437, degrees
inline constexpr char kRotateAngleNote[] = "minus is CW rotation";

//! The three choices of the "Rotate" dialog.
enum class WavefrontTransform {
  kRotate,          //!< by an angle about the outline centre
  kFlipHorizontal,  //!< mirror left-right
  kFlipVertical,    //!< mirror top-bottom
};

//! Bilinear sample of a width x height grid at index position (x, y) (pixel (i, j) at
//! (i, j) exactly), treating 0.0 as no data.
//!
//! x and y are clamped to [0, width - 1] and [0, height - 1]. On a whole-pixel position
//! the value of pixel (x, y) is returned. In the last row (column) the sample blends the
//! pixel with its right (lower) neighbour, or takes whichever of the two holds data.
//! Otherwise the four corners a = (ix, iy), b = (ix + 1, iy), c = (ix, iy + 1),
//! d = (ix + 1, iy + 1) are blended; missing corners are filled first:
//! - one missing: from the plane through the other three (d := b + c - a and likewise), so a
//!   plane is reproduced exactly;
//! - a whole row or column missing: the present row or column is copied across;
//! - two missing on a diagonal: each copies its present neighbour of the same row
//!   (b := a, c := d, or a := b, d := c);
//! - one present: its value; none: 0.
//! Returns 0 for a non-finite position or a grid whose `values` hold fewer than
//! width x height cells.
double InterpolateGrid(std::span<const double> values, int width, int height, double x, double y);

//! Rotation of `grid` by `angleRadians` about the outline centre (cx, cy): output pixel
//! (x, y) with offset (dx, dy) = (x + 0.5 - cx, y + 0.5 - cy) takes the source at ellipse
//! position (u, v) = (cx + cos·dx - sin·dy, cy + sin·dx + cos·dy), sampled by
//! InterpolateGrid at index position (u - 0.5, v - 0.5). With image y down a positive angle
//! turns the map counter-clockwise as seen on screen.
//!
//! The obstruction (when its radiusX is not 0) is moved in place by the rotation of
//! -angle about (cx, cy), so it follows the map; its polyline is rebuilt and its clicked
//! points turned with it. The outline is unchanged. An output pixel holds data only when it
//! is inside the outline and outside the moved obstruction, and its source point is inside
//! the outline and outside the source obstruction (all margin 0, tested at the sample
//! point); otherwise it is 0. A sample position within 1e-9 pixel of a whole pixel is taken
//! as that pixel, so 0, 90, 180 and 270 degrees (in exact radians) move values unchanged.
//! `grid.values` must hold width x height cells.
WavefrontGrid RotateGrid(const WavefrontGrid& grid, const image::EllipseOutline& outline,
                         image::EllipseOutline& obstruction, double angleRadians);

//! Left-right mirror: new (w - 1 - x, y) = old (x, y); the outline's and obstruction's
//! centre x becomes w - centre x (radii unchanged), which maps pixel centres exactly; their
//! polylines are rebuilt and their clicked points mirrored. Name "%s flipped lr".
LoadedWavefront FlipHorizontal(const LoadedWavefront& source);

//! Top-bottom mirror: new (x, h - 1 - y) = old (x, y); centre y becomes h - centre y.
//! Name "%s flipped vertical".
LoadedWavefront FlipVertical(const LoadedWavefront& source);

//! RotateGrid of the source by `angleDegrees` (converted with
//! kWavefrontRotationDegreesToRadians; minus turns clockwise on screen), with the outline
//! unchanged and the obstruction moved. Name "%s rotated %6.3lf" (angle in degrees).
LoadedWavefront RotateWavefront(const LoadedWavefront& source, double angleDegrees);

//! The dialog's choice applied to `source`; `angleDegrees` is used by kRotate only.
LoadedWavefront TransformWavefront(const LoadedWavefront& source, WavefrontTransform transform,
                                   double angleDegrees);

}  // namespace qm::wavefront
