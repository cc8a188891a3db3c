// The texts that present the metrics: the per-term table of the summary panel and the PDF
// report, and the standard captions of the 3-D view and of the thumbnails of all surfaces.
// Numbers are formatted with the C locale.
#pragma once

#include <string>
#include <vector>

#include "optics/wavefront_metrics.h"
#include "optics/zernike_basis.h"
#include "optics/zernike_state.h"

namespace qm::optics {

//! Terms 0 .. kTermTableRowCount - 1 have a row in the term table.
inline constexpr int kTermTableRowCount = 25;

//! The header of the summary panel's term table.
inline constexpr const char* kTermTableHeader = "Zernike Terms\t\t WaveFront\n\t(Wyant)\t\tRMS";
//! The format of one row: name, coefficient, RMS contribution, status.
inline constexpr const char* kTermTableRowFormat = "\n%-10s\t%6.3lf \t%6.3lf \t%s";
//! The status of a row whose term is disabled.
inline constexpr const char* kTermDisabledText = "Disabled";

//! One row of the term table.
struct TermTableRow {
  std::string name;    // report name of the term ("Piston", "X Tilt", ...)
  double coefficient;  // live coefficient, waves; c8 - K*S for term 8
  double rms;          // RMS contribution |sqrt(c^2 / divisor)| * lambdaScale, 550 nm waves
  bool disabled;       // surfaceTermEnabled is off
  //! "Disabled" or empty.
  std::string Status() const { return disabled ? kTermDisabledText : ""; }
  //! The row as the summary panel prints it (kTermTableRowFormat, leading line end).
  std::string Format() const;
};

//! Rows for terms 0..24. `artificialNullZ8` is K*S (0 when the null is off); no Bath
//! correction is applied to term 4.
std::vector<TermTableRow> TermTableRows(const ZernikeCoefficients& live,
                                        const ZernikeTermFlags& surfaceTermEnabled,
                                        double artificialNullZ8, double lambdaScale);

//! The header followed by every row, as the summary panel shows it.
std::string TermTableText(const std::vector<TermTableRow>& rows);

//! Strehl ratios below this are printed as kTinyStrehlText: the Marechal formula is
//! meaningless there, and "1.5e-22" reads as a figure.
inline constexpr double kTinyStrehl = 0.001;
inline constexpr const char* kTinyStrehlText = "< 0.001";
//! `strehl` in the C format `format` (one double), or kTinyStrehlText when it is below
//! kTinyStrehl.
std::string StrehlText(double strehl, const char* format);

//! The 3-D view's caption: "Strehl =%.3lf rms wavefront= 1/%4.1lf Waves Best Conic=%6.3lf"
//! with strehl, 1/rms and bestConic, followed by " Defocus:%6.3lf" of `liveDefocus` (live
//! term 3) when |defocusOffset| > 0.01.
std::string SurfaceCaption(const CurrentMetrics& metrics, double defocusOffset, double liveDefocus);

//! A thumbnail's caption: "%s Strehl:%6.3Lf CC:%6.3lf" with the set or wavefront name,
//! strehl and bestConic.
std::string ThumbnailCaption(const std::string& name, const CurrentMetrics& metrics);

}  // namespace qm::optics
