// How the process's allocator treats the large arrays of an analysis.
#pragma once

namespace qm::app {

//! An analysis allocates and frees arrays of several megabytes (spectra, phase maps, work
//! grids) many times over. By default glibc hands each back to the kernel, and the next one
//! costs a page fault per 4 kB when first written: a fifth of the time of a 640 × 640 road.
//! This keeps arrays up to 32 MB in the heap and freed memory up to 256 MB for reuse.
//! Called once at start-up by the programs (and the benchmarks, which measure them).
void KeepLargeArraysForReuse();

}  // namespace qm::app
