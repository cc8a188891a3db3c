// The command line of quellmark-cli parsed into plain records, one per command.
//
// Parsing checks every value (numbers in C notation whatever the locale, ranges, flags
// that exclude each other) before anything is read or computed, so a usage error never
// leaves a half-done analysis behind.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fourier/fft_analysis_state.h"
#include "image/channel.h"
#include "optics/mirror_config.h"

namespace qm::cli {

//! Where the session's settings come from. The command line never writes them.
struct SettingsChoice {
  std::string file;      // --settings FILE; empty: the user's settings
  bool builtIn = false;  // --no-settings: the built-in defaults
};

//! The mirror options shared by analyze and simulate. Either a configuration file or
//! single values; the values not given keep what the settings (or the defaults) say.
struct MirrorOptions {
  std::string iniFile;                // --mirror FILE.ini
  std::optional<double> diameter;     // --diameter, mm
  std::optional<double> roc;          // --roc, mm
  std::optional<double> conic;        // --conic
  std::optional<double> wavelength;   // --wavelength, nm
  std::optional<double> obstruction;  // --obstruction-mm, mm
  bool doublePass = false;            // --double-pass
  bool noArtificialNull = false;      // --no-artificial-null
  bool AnyValue() const {
    return diameter || roc || conic || wavelength || obstruction || doublePass || noArtificialNull;
  }
  //! The values given, applied to `mirror` (derived values recomputed).
  void ApplyTo(optics::MirrorConfig& mirror) const;
};

//! An ellipse given as CX,CY,RX[,RY] in image pixels (RY defaults to RX).
struct EllipseArg {
  double cx = 0, cy = 0, rx = 0, ry = 0;
};

//! Which result the pictures of analyze show.
enum class MapSource {
  kZernike,    // the Zernike set fitted to the wavefront ("Zernike Based")
  kWavefront,  // the measured wavefront grid ("FFT WaveFront")
};

//! Smallest and largest side of a picture the pictures flags write, pixels.
inline constexpr int kMinViewSide = 16;
inline constexpr int kMaxViewSide = 8192;

//! The pictures of the result: the contour page, the report page and the 3-D frame, each
//! drawn at the view size, as the desktop program draws them in a view of that size.
struct PictureOptions {
  std::string contour;    // --contour FILE
  std::string report;     // --report-page FILE
  std::string surface3d;  // --surface3d FILE
  int viewWidth = 800;    // --view-size WxH
  int viewHeight = 600;
  bool viewSizeGiven = false;
  MapSource source = MapSource::kZernike;  // --map-source
  bool sourceGiven = false;
  bool Any() const { return !contour.empty() || !report.empty() || !surface3d.empty(); }
};

struct AnalyzeOptions {
  std::string image;
  EllipseArg outline;
  std::optional<EllipseArg> obstruction;
  MirrorOptions mirror;
  std::optional<image::Channel> channel;  // --channel
  std::optional<int> resize;              // --resize PX: answers the large-image question
  std::optional<int> spikeMask;           // --spike-mask R, spectrum pixels
  std::optional<int> smoothOrientation;   // --smooth-orientation P, slider 1 … 100
  bool invert = true;                     // --invert yes|no
  bool asSpecified = false;               // --as-specified: no conditioning of the picture
  bool errorEstimate = false;             // --error-estimate: the road again on a simulation
  std::optional<std::pair<double, double>> sidelobe;      // --sidelobe X,Y (spectrum pixels)
  std::optional<fourier::SidelobeFilterMode> filterMode;  // --circle / --half-plane
  std::string wftFile;                                    // --wft OUT.wft
  std::string zrnFile;                                    // --zrn OUT.zrn
  PictureOptions pictures;
  bool json = false;
};

struct SimulateOptions {
  std::string output;
  int size = 600;                               // pixels, width and height
  std::vector<std::pair<int, double>> zernike;  // term, waves of the test wavelength
  std::optional<double> star;                   // --star A, PV of the pattern in waves
  std::optional<double> circles;                // --circles A
  bool nullSpherical = false;
  MirrorOptions mirror;
  PictureOptions pictures;  // only surface3d and the view size apply
};

enum class Command { kHelp, kVersion, kDemo, kMirror, kAnalyze, kSimulate, kTuneFft };

struct CommandLine {
  Command command = Command::kHelp;
  SettingsChoice settings;
  std::string mirrorFile;  // mirror [FILE]
  AnalyzeOptions analyze;
  SimulateOptions simulate;
};

//! The result of parsing: the command line, or the reason it was not understood.
struct ParseResult {
  CommandLine line;
  std::string error;  // empty on success
  bool ok() const { return error.empty(); }
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);

//! Smallest and largest simulated picture sides, pixels.
inline constexpr int kMinSimulatedSize = 16;
inline constexpr int kMaxSimulatedSize = 10000;

}  // namespace qm::cli
