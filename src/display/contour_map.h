// The filled contour map of a wavefront: the square grid synthesised from a Zernike surface,
// its rainbow fill with the ten coloured contour lines, and the picture of a measured
// wavefront grid with its edge and centre circles.
//
// Pupil coordinates are normalised: the mirror edge is the unit circle, x to the right and
// y upward. A contour grid has n × n cells, cell (column i, row j) at values[j × n + i],
// with c = n / 2 (integer) and the pupil point x = (i − c) / radiusX, y = (j − c) / radiusY:
// row 0 is the bottom of the map. Heights are waves of the test wavelength.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "optics/null_rules.h"
#include "optics/zernike_set.h"
#include "raster/argb_image.h"

namespace qm::display {

//! An axis-aligned ellipse in pupil units; radii that are not both positive mean "none".
struct PupilEllipse {
  double cx = 0;
  double cy = 0;
  double rx = 0;
  double ry = 0;

  bool IsEmpty() const { return !(rx > 0) || !(ry > 0); }
  //! Strictly inside (a point on the ellipse is outside); an empty ellipse contains nothing.
  bool Contains(double x, double y) const;
};

//! The obstruction ellipse of a wavefront-list entry in the pupil units of its outline (both
//! in grid pixels, rows downward): centre ((ox − cx) / rx, −(oy − cy) / ry), radii
//! (orx / rx, ory / ry). Empty when either record is empty.
PupilEllipse PupilObstruction(const optics::OutlineRecord& outline,
                              const optics::OutlineRecord& obstruction);

//! What is masked out of a contour map.
struct ContourMasks {
  PupilEllipse entryObstruction;  // obstruction of the matching list entry; empty = none
  double obstructionRatio = 0;    // configured obstruction diameter / mirror diameter; 0 = none
};

//! An n × n grid of heights (see the coordinate convention at the top of this file).
struct ContourGrid {
  int n = 0;
  double radiusX = 0;          // cells per pupil unit along x
  double radiusY = 0;          // cells per pupil unit along y
  std::vector<double> values;  // n × n, masked cells 0.0
  bool hasData = false;        // at least one cell was not masked
  double lowest = 0;           // over the non-masked cells; 0 without data
  double highest = 0;
};

//! Largest grid side ZernikeContourGrid builds; larger requests are refused (empty grid).
inline constexpr int kMaxContourGridSide = 8192;

//! Fills an n × n grid from `surface`: cells outside the unit circle, inside the entry's
//! obstruction or inside the configured obstruction circle (relative radius
//! masks.obstructionRatio) are 0.0; the others hold surface.EvaluateSurface(x, y). The
//! pupil point is mirrored (x negated) with `flipLeftRight` and (y negated) with
//! `flipTopBottom`, and the masks are tested at the mirrored point. A side outside
//! 1 … kMaxContourGridSide or radii that are not positive give an empty grid.
ContourGrid ZernikeContourGrid(const optics::ZernikeSurface& surface, int n, double radiusX,
                               double radiusY, const ContourMasks& masks, bool flipLeftRight,
                               bool flipTopBottom);

//! The levels of one contour map: heights lo … hi over colour-table entries 0 … 300. Made
//! for each picture from the range the surface panel's ColourScale holds (colour_scale.h).
struct ContourScale {
  double lo = -0.5;
  double hi = 0.5;
  double k = 300;  // table entries per wave, 300 / (hi − lo)
};

//! A manual range r (≠ 0) gives −r/2 … r/2. A span that is not positive or not finite is
//! widened to one wave centred on lo (0 when lo is not finite), so a flat wavefront takes
//! the middle colour instead of dividing by zero.
ContourScale MakeContourScale(double colourRange, double lo, double hi);
//! Zernike source: the manual range, else the grid's own lowest … highest.
ContourScale ZernikeContourScale(double colourRange, const ContourGrid& grid);
//! FFT source: the manual range, else ±2.5 × gridRms.
ContourScale FftContourScale(double colourRange, double gridRms);

//! Number of contour lines.
inline constexpr int kContourLevelCount = 10;
//! Colour of contour level m = 1 … 10 at index m − 1.
extern const std::array<raster::Argb, kContourLevelCount> kContourLevelColours;

//! The contour interval w: colourRange × 0.1 with a manual range, else dataRange / 11.
//! Level m = 1 … 10 lies at lo + m × w.
double ContourInterval(double colourRange, double dataRange);

//! Grey of the cells outside the mirror and inside the list entry's obstruction.
inline constexpr raster::Argb kOutsideGrey = 0xFFC8C8C8;
//! Grey of the cells inside the configured central obstruction.
inline constexpr raster::Argb kObstructionGrey = 0xFF646464;

//! The two toggles of the contour display.
struct ContourDrawOptions {
  bool linesOnly = false;  // "Contour lines only": no colour fill
  bool hideLines = false;  // "contour lines" off: no contour lines
};

//! Paints the fill and the contour lines of `grid` into `target`: cell (i, j) goes to pixel
//! (offsetX + i, offsetY + n − j) (rows bottom-up; row 0 lands one pixel below the n-pixel
//! square), pixels outside the target are skipped.
//!
//! Fill (unless options.linesOnly): kOutsideGrey outside the unit circle and inside the
//! entry obstruction, kObstructionGrey inside the configured obstruction circle, else
//! ColourTable()[trunc((value − lo) × k)], the index held to 0 … 300.
//!
//! Lines (unless options.hideLines): with w = ContourInterval(colourRange, dataRange), level
//! m = 1 … 10 at L = m × w above lo. A cell (row r, column q) with 1 < r < n − 1 and
//! 1 < q < n − 1, √((q − c)² + (r − c)²) / c ≤ 1 and outside the entry obstruction carries
//! the level when (L − (left − lo)) × (L − (right − lo)) ≤ 0 or the same holds for the cells
//! above and below, and is painted in the level's colour; later levels paint over earlier
//! ones. Returns w, the interval the "Scale in Waves" box shows in Auto, or 0 when no lines
//! were drawn (lines hidden, or an interval that is not positive). A grid whose values are
//! not n × n or whose radii are not positive draws nothing.
double DrawContourMap(raster::ArgbImage& target, const ContourGrid& grid, double k, double lo,
                      int offsetX, int offsetY, double dataRange, double colourRange,
                      const ContourMasks& masks, const ContourDrawOptions& options);

//! What FftContourImage draws from.
struct FftContourInput {
  std::span<const double> values;  // the displayed grid, row-major, row 0 on top
  int width = 0;
  int height = 0;
  optics::OutlineRecord outline;      // mirror outline, grid cells
  optics::OutlineRecord obstruction;  // the displayed obstruction (DisplayedGridObstruction)
  int edgeIgnoreOutside = 0;          // outer margin d, cells
  double centreCircleRadius = 0;      // radius of the centre circle, cells; 0 = none
  double colourRange = 0;             // manual range, waves; 0 = Auto
  double lambdaScale = 1;             // wavelength / 550
  bool mirror = false;                // left-right mirrored view
};

//! The picture of a measured wavefront and the scale it was drawn with.
struct FftContourResult {
  raster::ArgbImage image;  // width × height; empty when the input grid is unusable
  ContourScale scale;
  double gridRms = 0;  // waves at 550 nm over the unmasked cells; NaN without any
};

//! Centre-circle radius of a wavefront grid, cells: edgeIgnoreCenter when positive, or the
//! configured obstruction scaled to the grid (gridWidth × obstructionMm / (2 diameterMm))
//! when that is larger; 0 = no circle.
double FftCentreCircleRadius(int edgeIgnoreCenter, int gridWidth, double obstructionMm,
                             double diameterMm);

//! Cells outside the outline shrunk by edgeIgnoreOutside, or inside the obstruction, are
//! set to 0; gridRms is taken over what is left (optics::GridRms), the scale is
//! FftContourScale, every masked cell then becomes lo + 0.1 (hi − lo) and the grid is drawn
//! by GridToImage (fixed range lo … hi, colour, no banding, mirrored as asked). With d ≥ 1 a
//! black 1-pixel circle marks the shrunk outline (radii rx − d, ry − d about the outline
//! centre); with a centre-circle radius ρ > 0 a black ellipse with the bounding box
//! (w/2 − ρ, h/2 − ρ, 2ρ + 1, 2ρ + 1) marks the centre. A grid whose values are not
//! width × height gives an empty image.
FftContourResult FftContourImage(const FftContourInput& input);

}  // namespace qm::display
