// The Zernike file (".zrn") and the Zernike statistics text file.
//
// A ".zrn" file is the 42 coefficients, in term order and waves of the test wavelength, one
// per line in the general format with 6 significant digits ("30", "3.5", "1e-005"), each
// line ended by CR LF. Nothing else: no header, no name, no mirror data.
#pragma once

#include <cstddef>
#include <string>

#include "optics/zernike_basis.h"
#include "optics/zernike_set_list.h"

namespace qm::optics {

//! Message shown when a Zernike file cannot be read (%s = the path). Nothing is added for
//! that file.
inline constexpr const char* kCannotReadZernikeFileMessage = "Cannot read Zernike file %s";

//! Largest ".zrn" file accepted. 42 numbers need well under a kilobyte.
inline constexpr size_t kMaxZernikeFileBytes = 1u << 20;

//! Reads numbers into `live` from term 0 upward: white-space separated, each scanned as
//! "%lf" in the C locale; reading stops at the 42nd number, at the end of the file, or at
//! the first text that is not a finite number. Terms beyond the last number read keep their
//! values. Fails, leaving `live` untouched, when the file cannot be opened, is larger than
//! kMaxZernikeFileBytes, or does not start with a number. `numbersRead` (optional) receives
//! how many terms were read.
bool ReadZernikeFile(const std::string& path, ZernikeCoefficients& live,
                     std::string* error = nullptr, int* numbersRead = nullptr);

//! The text of a ".zrn" file for `coefficients`.
std::string FormatZernikeFile(const ZernikeCoefficients& coefficients);

//! Writes a ".zrn" file atomically: on failure the previous file is intact and false is
//! returned with a reason in `error`.
bool WriteZernikeFile(const std::string& path, const ZernikeCoefficients& coefficients,
                      std::string* error = nullptr);

//! The statistics text: a line "file,X Tilt,...,Spherical" (report names of terms 1..8),
//! then per set in list order its name and ",%.3f" of its stored terms 1..8; CR LF ends
//! every line. With no set, the first line only.
std::string FormatZernikeStatistics(const ZernikeSetList& list);

//! Writes FormatZernikeStatistics atomically; false with a reason in `error` on failure.
bool WriteZernikeStatistics(const std::string& path, const ZernikeSetList& list,
                            std::string* error = nullptr);

}  // namespace qm::optics
