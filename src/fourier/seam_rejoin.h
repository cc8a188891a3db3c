// Whole-fringe seams of an unwrapped phase map and their re-join.
//
// A quality-guided flood fill that reaches one area along two paths can leave a line across
// which the map steps by a whole number of fringes: the area behind the line is right up to
// an offset of k fringes. The pixel pairs that step by more than half a fringe (those the
// unwrap error count flags) cut the map into regions; each region is shifted by the whole
// number of fringes that best matches its neighbours across their shared boundary, starting
// from the largest region, which stays as it is.
//
// Maps are n x n doubles in fringes, row-major (pixel (x, y) at y * n + x).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "image/ellipse_outline.h"

namespace qm::fourier {

//! What RejoinSeams found and did. A seam is one 8-connected group of at least 4 pixels that
//! step to their right or lower neighbour by a whole number of fringes (1 or more, within 0.2).
struct SeamReport {
  int seamsBefore = 0;     //!< seams of the map as the unwrap left it
  int closed = 0;          //!< of those, the seams without a step after the re-join
  int remaining = 0;       //!< seams of the re-joined map
  int regions = 0;         //!< regions the steps cut the usable pixels into
  int shiftedRegions = 0;  //!< regions moved by a non-zero number of fringes
};

//! Pixels of `usable` (non-zero) take part; a pair of 4-neighbours steps when
//! |p(b) - p(a)| > 0.5. The usable pixels joined by pairs that do not step form the regions.
//! The largest region keeps its values; the others, taken in turn (the one with the longest
//! boundary to the regions already placed first), are shifted by the rounded median of
//! p(placed) - p(region) over that boundary, when the shift leaves fewer stepping pairs on it.
//! A map without a stepping pair is not changed at all; a speck of fewer than 4 stepping
//! pixels is mended like any region but is not counted as a seam. Seams are counted over the pixels
//! of `counted` (all usable ones when it is empty); the regions and their shifts cover every usable
//! pixel. `fringes`, `usable` and a non-empty `counted` hold n x n values.
SeamReport RejoinSeams(std::span<double> fringes, std::span<const uint8_t> usable, int n,
                       std::span<const uint8_t> counted = {});

//! RejoinSeams over the pixels an unwrap reached (UnwrapResult::unwrapped is 0 elsewhere),
//! the seams counted over the pixels CountUnwrapErrors checks: the outermost two pixels of
//! the mirror and the obstruction's rim step wherever the demodulation has no fringes on
//! one side, and they are no seam.
SeamReport RejoinUnwrappedSeams(std::vector<double>& unwrapped, int n,
                                const image::EllipseOutline& outline,
                                const image::EllipseOutline& obstruction);

//! The seams of `fringes` over the `usable` pixels, as counted by RejoinSeams.
int CountSeams(std::span<const double> fringes, std::span<const uint8_t> usable, int n,
               std::span<const uint8_t> counted = {});

}  // namespace qm::fourier
