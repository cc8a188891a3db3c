// The wavefront file (".wft"): a text grid with the outline, the obstruction and the mirror
// data it was measured with.
//
//   width
//   height
//   width * height values, one per line, row 0 first ("0" = no data)
//   outside ellipse cx cy rx ry
//   obstruction ellipse cx cy rx ry      (only when there is an obstruction)
//   DIAM d
//   ROC r
//   Lambda l
//
// Lines end with CR LF; the reader splits on any white space, so LF files read the same.
// Numbers are in the general format with 6 significant digits.
#pragma once

#include <string>
#include <string_view>

#include "base/progress.h"
#include "wavefront/wavefront_grid.h"

namespace qm::wavefront {

//! Shown (with the path) when a file is not a wavefront file; the list stays unchanged.
inline constexpr const char* kInvalidWavefrontFileMessage = "%s is not a valid wavefront file.";
//! Grids larger than this are refused before anything is allocated.
inline constexpr long long kMaxWavefrontValues = 100'000'000;

struct WavefrontFileContent {
  WavefrontGrid grid;
  bool hasOutline = false;  // an "outside" line was read
  image::EllipseOutline outline;
  bool hasObstruction = false;  // an "obstruction ellipse" line was read
  image::EllipseOutline obstruction;
  bool hasDiameter = false, hasRoc = false, hasLambda = false;
  double diameter = 0;  // mm
  double roc = 0;       // mm
  double lambda = 0;    // nm
};

enum class WavefrontReadStatus { kOk, kInvalid, kCancelled };

//! How progress is shown while reading: "Read FFT WaveFront" uses a range of 100, loading
//! for the test-stand tool a range of one step per row.
enum class WavefrontProgress { kPercent, kRows };

//! Parses the text of a ".wft" file. The cancel flag of `progress` is tested between rows
//! and between keywords; a cancelled file is discarded (kCancelled). `reason` says why a
//! file is invalid.
WavefrontReadStatus ParseWavefrontFile(std::string_view text, WavefrontFileContent& content,
                                       ProgressSink& progress, WavefrontProgress style,
                                       std::string* reason = nullptr);

//! Reads the file at `path` (the progress text is set by the caller).
WavefrontReadStatus ReadWavefrontFile(const std::string& path, WavefrontFileContent& content,
                                      ProgressSink& progress, WavefrontProgress style,
                                      std::string* reason = nullptr);

//! The outline and obstruction of a map read from a file. A file without an "outside" line
//! gets the ellipse inscribed in the grid, centred at (w / 2, h / 2) (pixel centres sit at
//! x + 0.5); a file without an obstruction gets the configured central obstruction, scaled
//! by the map's own outline (mean radius × obstruction / diameter) and concentric with it,
//! or none when the configuration has none.
void DefaultFileGeometry(const WavefrontFileContent& content, double obstructionMm,
                         double diameterMm, image::EllipseOutline& outline,
                         image::EllipseOutline& obstruction);

//! Loads one ".wft" file into an entry named by its path, with no fit, no question and no
//! list: the loader of the test-stand tool. The file's mirror data are read and ignored;
//! the outline and obstruction follow DefaultFileGeometry. Progress: "Loading %s", one
//! step per row. `entry` is only replaced when the file was read whole.
WavefrontReadStatus LoadWavefrontFile(const std::string& path, double obstructionMm,
                                      double diameterMm, LoadedWavefront& entry,
                                      ProgressSink& progress, std::string* reason = nullptr);

//! The text of a ".wft" file; progress advances by one per row of `grid` (range = height).
std::string FormatWavefrontFile(const WavefrontGrid& grid, const image::EllipseOutline& outline,
                                const image::EllipseOutline& obstruction, double diameter,
                                double roc, double lambdaNm, ProgressSink& progress);

//! Writes the file atomically: the old file stays unless the new one was written whole.
bool WriteWavefrontFile(const std::string& path, const std::string& text,
                        std::string* error = nullptr);

}  // namespace qm::wavefront
