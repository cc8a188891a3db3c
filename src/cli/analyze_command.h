// "analyze": one interferogram through the session's Fourier road, exactly as the desktop
// program runs it ("2.    FFT" then "3. Compute Surface", or the manual sidelobe road),
// with every question answered from the flags.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/analysis_session.h"
#include "cli/answering_prompter.h"
#include "cli/cli_options.h"
#include "optics/removal_ledger.h"
#include "optics/zernike_basis.h"

namespace qm::cli {

//! The largest transform side analyze accepts: the road needs about kFftBytesPerElement
//! bytes per element of the N x N transform (measured peak: about 150 at N = 1000).
inline constexpr int kMaxFftSide = 4096;
inline constexpr double kFftBytesPerElement = 250;

//! What an analysis produced; the figures are the session's own.
struct AnalysisReport {
  std::string image;
  std::string road;  // "vortex" or "sidelobe"
  int fftSize = 0;
  int gridWidth = 0;
  int gridHeight = 0;
  double rms = 0;        // waves at 550 nm
  double pv = 0;         // waves at 550 nm: max − min of the displayed grid's valid cells
  double pvZernike = 0;  // waves at 550 nm: PV of the fitted surface (CurrentMetrics)
  double pvr = 0;        // waves at 550 nm: robust PV (CurrentMetrics)
  double strehl = 0;
  double bestConic = 0;
  int unwrapErrors = 0;
  //! Whole-fringe seams of the unwrapped map: found, closed by the re-join, left open.
  int seamsFound = 0;
  int seamsClosed = 0;
  int seamsRemaining = 0;
  bool inverted = false;
  //! The conic's spherical term was large enough against the fitted one to tell the sign.
  bool signDecided = true;
  optics::ZernikeCoefficients zernike{};  // fitted, before any term removal, test waves
  std::vector<std::string> messages;
  //! What the result cannot vouch for, one text each (what the user can do included).
  std::vector<std::string> warnings;
  optics::MirrorConfig mirror;
  //! Where the mirror came from: "flags", "file", "settings" or "defaults".
  std::string mirrorSource = "defaults";
  //! Both sources' figures and what each took out (the session's ledger).
  optics::RemovalLedger ledger;
  //! --error-estimate: the road's error floor on this picture (waves at 550 nm).
  std::optional<app::ErrorEstimate> errorEstimate;
  int exitCode = 0;     //!< the run's ExitCode: "status" is "ok" for 0, "error" otherwise
  std::string failure;  //!< why the run did not succeed (empty on success)
};

//! What an exit code means, as --help and the README say it.
const char* ExitCodeMeaning(int code);

//! The one JSON object of a run that stopped before it had figures: status "error",
//! message, exitCode and exitMeaning.
std::string FailureJson(int code, const std::string& message);

//! The reason of a failed run for its JSON: the text the run wrote to standard error
//! itself, or (when the reason was a message of the session) the last message shown.
std::string FailureMessage(const std::string& errorText, const std::vector<std::string>& messages);

//! The answers the flags give to the session's questions.
PrompterAnswers AnswersFor(const AnalyzeOptions& options);

//! Applies the mirror options to the session's configuration (and its 550 nm scale). An
//! unreadable configuration file gives kUnreadable with the message on `err`.
int ApplyMirrorOptions(const MirrorOptions& options, app::AnalysisSession& session,
                       std::ostream& err);

//! Runs the analysis in `session` (built with `prompter`) and fills `report`. Returns an
//! ExitCode; every failure has its message on `err`.
int AnalyzeInSession(const AnalyzeOptions& options, app::AnalysisSession& session,
                     AnsweringPrompter& prompter, std::ostream& err, AnalysisReport& report);

//! PV of a displayed grid over its cells that hold data (not 0.0), in grid units; 0 when
//! there are none.
double GridPv(const wavefront::WavefrontGrid& grid);

//! The report as one JSON object (one line), with its status, and the failure's message
//! and meaning when exitCode is not 0.
std::string ReportJson(const AnalysisReport& report);
//! The report as a short text for people.
void WriteSummary(const AnalysisReport& report, std::ostream& out);

}  // namespace qm::cli
