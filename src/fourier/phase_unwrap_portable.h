// The unwrapper in plain C++ only. UnwrapQualityMap, FloodFillUnwrap and UnwrapPhase of
// phase_unwrap.h use the compiler's vector types and prefetch hints where it has them (GCC,
// Clang) and this code elsewhere; these functions always run the plain code, so that every
// build can check that it gives the same maps, bit for bit.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "fourier/phase_unwrap.h"

namespace qm::fourier::portable {

//! fourier::UnwrapQualityMap in plain C++.
std::vector<double> UnwrapQualityMap(std::span<const double> phase, int n);

//! fourier::FloodFillUnwrap in plain C++.
std::vector<double> FloodFillUnwrap(std::span<const double> phase, std::span<const double> quality,
                                    int n, std::vector<int32_t>* visitOrder = nullptr);

//! fourier::UnwrapPhase in plain C++.
UnwrapResult UnwrapPhase(std::span<const double> wrapped, int n,
                         const image::EllipseOutline& outline,
                         const image::EllipseOutline& obstruction, ProgressSink& progress);

}  // namespace qm::fourier::portable
