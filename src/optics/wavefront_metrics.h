// The figures of merit of the current result: RMS wavefront error, peak-to-valley, Strehl
// ratio and best-fit conic constant, for the Zernike model or for a measured wavefront grid.
//
// Coefficients and grid values are in waves of the test wavelength. Every RMS, PV and
// Strehl reported here is multiplied by lambdaScale = wavelength / 550, i.e. given in waves
// at 550 nm ("in Waves at 550nm").
//
// Pupil coordinates are normalised (mirror edge = unit circle, x right, y up). A grid cell
// (column c, row r; rows counted downward, centres at +0.5) of an outline with centre
// (cx, cy) and radii (rx, ry) lies at x = (c + 0.5 - cx) / rx, y = -(r + 0.5 - cy) / ry.
#pragma once

#include <span>

#include "optics/mirror_config.h"
#include "optics/null_rules.h"
#include "optics/zernike_set.h"

namespace qm::optics {

//! A wavefront grid as plain data: values[r * width + c], row 0 at the top, 0.0 = no data.
struct GridView {
  std::span<const double> values;
  int width = 0;
  int height = 0;
};

//! The session's metrics, overwritten by every computation.
struct CurrentMetrics {
  double rms = 0;        // waves at 550 nm: from the coefficients, or the grid's gridRms
  double strehl = 1;     // Marechal approximation; the annular one when an obstruction applies
  double bestConic = 0;  // best-fit conic constant
  double gridRms = 0;    // waves at 550 nm: RMS of the last displayed wavefront grid
  //! Zernike source with an obstruction: the surface sampled outside the obstruction.
  bool hasAnnular = false;  // the three values below were computed by the last computation
  double annularRms = 0;    // waves at 550 nm
  double annularPv = 0;     // waves at 550 nm
  double annularStrehl = 0;
  //! Waves at 550 nm, for both sources: the PV of the fitted Zernike surface (the live
  //! coefficients with the enabled terms, Bath astigmatism and artificial null as the
  //! Zernike displays draw them; for a wavefront the model of its displayed map), sampled on the
  //! polar grid of the annular figures (rho <= rhoMax, outside the obstruction). Unlike the grid's
  //! max - min, it is not set by a few noisy edge pixels.
  double pvZernike = 0;
  //! Robust PV (Evans): the PV of the surface of the enabled low-order terms (0 to
  //! kRobustPvTermCount - 1) on the same polar grid, plus 3 x the RMS of what those terms
  //! leave: of the displayed grid minus that surface for the wavefront source, of the
  //! enabled higher terms for the Zernike source.
  double pvr = 0;
};

//! The low-order set of the robust PV: the 36 Fringe terms through radial plus azimuthal
//! order 10 (piston to the 10th-order spherical term).
inline constexpr int kRobustPvTermCount = 36;

//! Which result the metrics describe.
enum class MetricsSource {
  kZernikeSet,  //!< the live coefficients of the current Zernike set
  kWavefront,   //!< the displayed grid of the current wavefront (its gridRms)
};

//! Everything the metrics read.
struct MetricsInputs {
  MetricsSource source = MetricsSource::kZernikeSet;
  ZernikeCoefficients live{};  // live coefficients (for a wavefront: its fit), waves
  ZernikeTermFlags surfaceTermEnabled{};
  MirrorConfig mirror;                 // conic, roc, diameter, wavelengthNm, obstruction, null
  BathAstigSetting bath;               // term-4 removal of the surface (not of the RMS sum)
  double lambdaScale = 650.0 / 550.0;  // wavelengthNm / 550, as the session keeps it
  OutlineRecord setOutline;            // current Zernike set's outline, image pixels
  OutlineRecord setObstruction;        // current Zernike set's obstruction; empty = none
  double rhoMax = 1;                   // displayed radius limit (edge scale), pupil units
  //! Wavefront source: the displayed grid and the region its RMS is taken over (the
  //! outline reduced by gridMargin pixels, outside gridObstruction), for the residual of
  //! the robust PV. An empty grid leaves that residual out.
  GridView displayedGrid;
  //! Wavefront source: the model of the displayed map (the fit minus what the display
  //! takes off, nulls included). Without it the live set's surface stands in.
  bool hasDisplayedModel = false;
  ZernikeCoefficients displayedModel{};
  OutlineRecord gridOutline;
  OutlineRecord gridObstruction;
  int gridMargin = 0;
};

//! Fills `metrics` for `in.source`. `metrics.gridRms` is an input of the wavefront source
//! (store GridRms of the displayed grid there when the grid is built) and is never
//! changed here.
//!
//! Zernike source: rms = lambdaScale * sqrt(sum over enabled j of cj^2 / divisor(j)) with
//! c8 replaced by c8 - K*S (no Bath correction in this sum); Strehl from rms. When the
//! configuration has an obstruction or the set has an obstruction ellipse (and an outline
//! to place it by), the surface is sampled on the polar grid rho = 0, 0.01, ... <= rhoMax,
//! theta = 0, 0.01, ... <= 6.283185 outside the obstruction (both stepped by accumulating
//! 0.01, so for rhoMax = 1 the last ring is 0.99), weighted by rho, and the annular RMS,
//! PV and Strehl are filled (NaN when no point is left); strehl becomes the annular
//! Strehl, rms stays.
//! Wavefront source: rms = gridRms, Strehl from it; no obstruction sampling.
//! Both: pvZernike and pvr as described at CurrentMetrics (NaN when no sample point is
//! left).
//! Both: bestConic = K + 0.000384 R^3 lambda (c8 - K*S) / D^4, from the live c8 whatever
//! the enable flags say.
void ComputeMetrics(const MetricsInputs& in, CurrentMetrics& metrics);

//! e^(-(2 pi rms)^2) with the constants 2.7182818285 and 6.283185; rms in waves at 550 nm.
double MarechalStrehl(double rms);

//! K + 0.000384 R^3 lambda (c8 - nullZ8) / D^4 (R, D in mm, lambda in nm; c8 and nullZ8 in
//! waves): the conic whose artificial null the measured spherical term matches.
double BestConic(const MirrorConfig& mirror, double c8, double nullZ8);

//! Inside test of an outline at the centre of cell (column, row), with the radii reduced by
//! `margin` pixels (negative: enlarged). A point on the boundary is outside; an empty
//! outline, or one whose reduced radii are not both positive, contains nothing.
bool InsideOutline(const OutlineRecord& outline, int column, int row, int margin = 0);

//! RMS of a wavefront grid about its own mean, times lambdaScale (waves at 550 nm), over
//! the cells inside `outline` reduced by `outsideMargin` pixels (the outer edge margin),
//! not inside `obstruction`, and whose value is not exactly 0. A region without such cells
//! (or a grid whose values are fewer than width * height) gives NaN.
double GridRms(const GridView& grid, const OutlineRecord& outline, const OutlineRecord& obstruction,
               double lambdaScale, int outsideMargin = 0);

//! RMS about its own mean of grid - sum over j of surface[j] Zj, times lambdaScale, over the
//! cells GridRms counts (same region, same "0.0 = no data" rule); the pupil point of a
//! cell is placed by `outline` as at the top of this file. NaN where GridRms gives NaN.
double ResidualGridRms(const GridView& grid, const ZernikeCoefficients& surface,
                       const OutlineRecord& outline, const OutlineRecord& obstruction,
                       double lambdaScale, int outsideMargin = 0);

//! The obstruction over which the RMS of a displayed wavefront grid is taken, in cells:
//! the wavefront's own obstruction; both radii replaced by `edgeIgnoreCenter` when that
//! is positive, and by gridWidth * obstructionMm / (2 * diameterMm) when that is larger
//! still. An empty own obstruction is centred on the outline.
OutlineRecord DisplayedGridObstruction(const OutlineRecord& ownObstruction,
                                       const OutlineRecord& outline, int edgeIgnoreCenter,
                                       int gridWidth, double obstructionMm, double diameterMm);

}  // namespace qm::optics
