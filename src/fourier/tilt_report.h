// The tilt report: one line per Fourier analysis with the piston, defocus, tilts and
// astigmatism its fit found before they were removed, to follow how the set-up drifted.
#pragma once

#include <string>
#include <vector>

#include "optics/zernike_basis.h"

namespace qm::fourier {

//! The first line of the report, added when the session starts.
inline constexpr const char* kTiltReportHeader = "piston, defocus, xtilt, ytilt xastig, yastig\r\n";

//! The part of an entry name the report shows: from its last "\" or "/" on (the separator
//! included); the whole name when it has neither.
std::string TiltReportName(const std::string& entryName);

//! "%s %6.3lf %6.3lf %6.3lf %6.3lf %6.3lf %6.3lf": TiltReportName(entryName), then the
//! coefficients of terms 0 (piston), 3 (defocus), 1 (x tilt), 2 (y tilt), 4 and 5
//! (astigmatism 0° and 45°), waves.
std::string TiltReportLine(const std::string& entryName, const optics::ZernikeCoefficients& fit);

//! The text of the "Tilt Report" dialog: every line followed by "\r\n".
std::string TiltReportText(const std::vector<std::string>& lines);

}  // namespace qm::fourier
