/*
 * Runs one interferogram analysis from command-line options in an application session and turns
 * the outcome into JSON or a text summary. AnalyzeInSession applies the mirror, opens the picture,
 * runs the Fourier road, copies the figures out of the session into an AnalysisReport and then
 * writes the requested files. The report writers work from that report alone and need no session.
 * Problems reach the user either as messages recorded by the prompter or as lines on the error
 * stream, and much of the control flow makes sure that a failure leaves at least one of them.
 */
#include "cli/analyze_command.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <ostream>
#include <system_error>

#include "base/text_format.h"
#include "cli/cli.h"
#include "cli/json_writer.h"
#include "cli/picture_output.h"
#include "fourier/fringe_transform.h"
#include "optics/metrics_text.h"

namespace qm::cli {

// Turns the options into answers given ahead of the dialogs. A channel other than red or green
// leaves both channel answers false.
PrompterAnswers AnswersFor(const AnalyzeOptions& options) {
  PrompterAnswers a;
  a.resizeLargeImage = options.resize.has_value();
  a.useRedChannel = options.channel == image::Channel::kRed;
  a.useGreenChannel = options.channel == image::Channel::kGreen;
  a.invert = options.invert;
  return a;
}

// Builds the mirror in layers: the session's present mirror, then the INI file, then the
// command-line options, so a later layer overrides an earlier one. The work is done on a copy, and
// SetMirror runs only after the checks, so a failure leaves the session's mirror unchanged.
int ApplyMirrorOptions(const MirrorOptions& options, app::AnalysisSession& session,
                       std::ostream& err) {
  optics::MirrorConfig mirror = session.mirror();
  if (!options.iniFile.empty()) {
    std::string error;
    if (!mirror.ReadIniFile(options.iniFile, &error)) {
      err << (error.empty() ? options.iniFile + " could not be read." : error) << "\n";
      return kUnreadable;
    }
  }
  options.ApplyTo(mirror);
  // An obstruction equal to the diameter is refused too, since it would leave no mirror surface.
  if (mirror.obstruction >= mirror.diameter) {
    err << "quellmark-cli: the obstruction (" << FormatGeneral(mirror.obstruction)
        << " mm) must be smaller than the mirror (" << FormatGeneral(mirror.diameter) << " mm)\n";
    return kUsage;
  }
  session.SetMirror(mirror);
  return kOk;
}

// Names the strongest source that took part. When both an INI file and single values are given,
// the answer is "flags", although the file was read as well.
const char* MirrorSource(const MirrorOptions& options, const app::SettingsStore& settings) {
  if (options.AnyValue()) return "flags";
  if (!options.iniFile.empty()) return "file";
  return settings.GetText("mirror_parms", "data", "").empty() ? "defaults" : "settings";
}

// Highest minus lowest usable value. A value of exactly 0.0 counts as an empty cell, and NaN or
// infinity is skipped: 0, -0.2, 0.3 and NaN give 0.5.
double GridPv(const wavefront::WavefrontGrid& grid) {
  double lo = std::numeric_limits<double>::infinity();
  double hi = -lo;
  for (double v : grid.values) {
    if (v == 0.0 || !std::isfinite(v)) continue;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // The limits start as +infinity and -infinity, so they are still crossed when no value was
  // usable; the result is then 0.
  return hi >= lo ? hi - lo : 0.0;
}

namespace {

image::EllipseOutline ToOutline(const EllipseArg& e) {
  return image::EllipseOutline(e.cx, e.cy, e.rx, e.ry);
}

// A stop of the road: its message was shown (and echoed); say something when there was
// none, so a stop never passes silently.
int Stopped(const app::FourierRoadResult& road, std::ostream& err, const std::string& what) {
  if (!road.told) err << "quellmark-cli: " << what << "\n";
  return kFailed;
}

// A write through the session: a failure is a message shown while it ran, or no file.
bool Written(AnsweringPrompter& prompter, size_t before, const std::string& path) {
  std::error_code ec;
  // An older file at this path would pass the file test by itself, so the message count must also
  // be unchanged since `before`. The error_code overload keeps a file system error from throwing.
  return prompter.messageCount() == before && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

// Returns the exit code but does not store it in the report; the caller has to fill exitCode and
// failure before ReportJson is used. An early return leaves the report only partly filled.
int AnalyzeInSession(const AnalyzeOptions& o, app::AnalysisSession& session,
                     AnsweringPrompter& prompter, std::ostream& err, AnalysisReport& report) {
  if (const int code = ApplyMirrorOptions(o.mirror, session, err); code != kOk) return code;
  // Tested before the picture is opened, so an unusable output format does not cost a whole
  // analysis first.
  if (!CheckPictureFormats(o.pictures, err)) return kUsage;

  std::error_code ec;
  if (!std::filesystem::is_regular_file(o.image, ec)) {
    err << "quellmark-cli: " << o.image << " cannot be read: it is not a file\n";
    return kUnreadable;
  }
  if (!session.interferogram().OpenInterferogramFile(o.image)) {
    if (prompter.messageCount() == 0) err << o.image << " is not a valid image.\n";
    return kUnreadable;
  }

  // The outlines as the user would have drawn them (opening the picture reset them) and the
  // answers of the dialogs.
  app::AnalyzeRequest request;
  request.outline = ToOutline(o.outline);
  if (o.obstruction) request.obstruction = ToOutline(*o.obstruction);
  request.channel = o.channel;
  request.resize = o.resize;
  request.spikeMaskRadius = o.spikeMask;
  request.smoothOrientation = o.smoothOrientation;
  request.sidelobe = o.sidelobe;
  request.filterMode = o.filterMode;
  request.asSpecified = o.asSpecified;

  // The transform is N x N with N the longer side of the picture, and the road holds a
  // few N x N complex arrays: refuse what would take gigabytes rather than let the
  // allocation decide. The large-image resize (answered by --resize) brings N down to
  // about the resize value first.
  const bool large = fourier::IsLargeImageForFft(request.outline);
  // The resize counts only when it was asked for and the outline is large enough for it to be
  // offered. Otherwise the size limit below applies to the picture as it stands.
  const bool resizes = o.resize && large;
  if (o.resize && !resizes) {
    err << "quellmark-cli: --resize has no effect: the mirror radius is not above "
        << FormatGeneral(fourier::kLargeImageRadius) << " pixels, so no resize is offered\n";
  }
  const raster::ArgbImage& picture = session.interferogram().igram().WorkingImage();
  // The longer side decides: a 4000 x 3000 picture needs a 4000 x 4000 transform.
  const int n = std::max(picture.width, picture.height);
  if (!resizes && n > kMaxFftSide) {
    // The memory figure grows with the square of the side: n = 5000 means 25 million elements, or
    // 0.025 x kFftBytesPerElement GB. The hint about --resize appears only when the outline is
    // large enough for it to work.
    err << CFormat(
        "quellmark-cli: the %d x %d picture needs a %d x %d transform, larger than %d x %d "
        "(%s GB of memory); crop it%s\n",
        picture.width, picture.height, n, n, kMaxFftSide, kMaxFftSide,
        FormatGeneral(kFftBytesPerElement * n * static_cast<double>(n) / 1e9, 3).c_str(),
        large ? " or give --resize PX" : "");
    return kFailed;
  }

  // Set before the analysis, so the road is known even when it stops early. WriteSummary compares
  // this text with "vortex", so both places must keep the same spelling.
  report.road = o.sidelobe ? "sidelobe" : "vortex";
  const app::FourierRoadResult road = session.fourier().Analyze(request);
  switch (road.stop) {
    case app::FourierRoadResult::Stop::kNone:
      break;
    case app::FourierRoadResult::Stop::kSpectrum:
      return Stopped(road, err, "the spectrum could not be computed");
    // The message reads o.sidelobe, so this stop must come only from a request that had one. It
    // counts as a usage error because the position came from the command line.
    case app::FourierRoadResult::Stop::kSidelobeOutside:
      err << "quellmark-cli: --sidelobe " << FormatGeneral(o.sidelobe->first) << ","
          << FormatGeneral(o.sidelobe->second) << " lies outside the " << road.fftSize << " x "
          << road.fftSize << " spectrum\n";
      return kUsage;
    case app::FourierRoadResult::Stop::kSurface:
      return Stopped(road, err,
                     o.sidelobe ? "the sidelobe surface could not be computed"
                                : "the surface could not be computed");
  }
  // The figures below are read from the session, not from the road's result, so a road that ended
  // without a current wavefront must not be reported.
  if (!session.wavefronts().list().Current()) {
    err << "quellmark-cli: no surface was added\n";
    return kFailed;
  }
  report.image = o.image;
  report.fftSize = road.fftSize;
  report.gridWidth = road.gridWidth;
  report.gridHeight = road.gridHeight;
  report.rms = session.metrics().rms;
  // The spread of the grid is multiplied by the mirror's LambdaScale(); the summary prints the
  // product as waves at 550 nm.
  report.pv = GridPv(session.wavefronts().displayed()) * session.mirror().LambdaScale();
  report.pvZernike = session.metrics().pvZernike;
  report.pvr = session.metrics().pvr;
  report.strehl = session.metrics().strehl;
  report.bestConic = session.metrics().bestConic;
  report.unwrapErrors = road.unwrapErrors;
  report.seamsFound = road.seams.seamsBefore;
  report.seamsClosed = road.seams.closed;
  report.seamsRemaining = road.seams.remaining;
  report.inverted = road.inverted;
  report.signDecided = road.signDecided;
  report.zernike = road.fit;
  for (const fourier::RoadWarning& w : road.warnings)
    report.warnings.push_back(w.text);
  report.mirror = session.mirror();
  report.mirrorSource = MirrorSource(o.mirror, session.settings());
  report.ledger = session.ledger();
  if (o.errorEstimate) report.errorEstimate = session.fourier().EstimateError();

  // From here on a failure no longer returns. Each requested output is still tried, and one failed
  // write is enough to make the final code kFailed.
  int code = kOk;
  size_t before = 0;
  if (!o.wftFile.empty()) {
    before = prompter.messageCount();
    const bool started = session.wavefronts().SaveWavefrontFile(o.wftFile);
    // The save runs as a job, so it has to finish before the file and the message count can be
    // judged.
    if (started) session.jobs().WaitForJob();
    if (!started || !Written(prompter, before, o.wftFile)) {
      // Printed only when the save showed no message of its own, so that one failure is not
      // reported twice.
      if (prompter.messageCount() == before) {
        err << "quellmark-cli: the wavefront could not be written to " << o.wftFile << "\n";
      }
      code = kFailed;
    }
  }
  if (!o.zrnFile.empty()) {
    before = prompter.messageCount();
    // SaveZernikeFile takes no path, so the answer has to be in place before the call.
    prompter.AnswerNextSave(o.zrnFile);
    session.zernikes().SaveZernikeFile();
    if (!Written(prompter, before, o.zrnFile)) {
      if (prompter.messageCount() == before) {
        err << "quellmark-cli: the Zernike terms could not be written to " << o.zrnFile << "\n";
      }
      code = kFailed;
    }
  }
  if (WritePictures(o.pictures, session, err) != kOk) code = kFailed;
  // Copied last, so that messages from the saves above are included.
  report.messages = prompter.messages();
  return code;
}

const char* ExitCodeMeaning(int code) {
  switch (code) {
    case kOk:
      return "success";
    case kFailed:
      return "the analysis stopped or a file could not be written";
    case kUsage:
      return "the command line was not understood";
    case kUnreadable:
      return "an input file could not be read";
    default:
      return "unknown";
  }
}

namespace {

// Writes into an object the caller has already opened. The message is left out on success, so a
// reader should test "status" or "exitCode" first.
void StatusMembers(JsonWriter& j, int code, const std::string& message) {
  j.Member("status", code == kOk ? "ok" : "error");
  if (code != kOk) j.Member("message", message);
  j.Member("exitCode", code);
  j.Member("exitMeaning", ExitCodeMeaning(code));
}

// Writes a complete object; inside another object the caller must write the key first.
void LedgerMembers(JsonWriter& j, const optics::SourceLedger& l) {
  j.BeginObject();
  j.Member("rms", l.rms);
  j.Member("pv", l.pv);
  j.Member("pvZernike", l.pvZernike);
  j.Member("pvr", l.pvr);
  j.Member("strehl", l.strehl);
  j.Member("removedText", optics::RemovedText(l));
  j.Key("removed");
  j.BeginArray();
  for (const optics::RemovedTerm& t : l.removed) {
    j.BeginObject();
    j.Member("term", t.term);
    j.Member("name", optics::ZernikeReportName(t.term));
    j.Member("coefficient", t.coefficient);
    j.Member("rms", t.rms);
    j.EndObject();
  }
  j.EndArray();
  // The artificial null and the Bath astigmatism are kept apart from the "removed" array. They are
  // written here even when zero, whereas the text summary drops them then.
  j.Member("artificialNull", l.nullZ8);
  j.Member("artificialNullRms", l.nullRms);
  j.Member("bathAstigmatism", l.bathAstig);
  j.Member("bathAstigmatismRms", l.bathRms);
  j.EndObject();
}

void MirrorMembers(JsonWriter& j, const optics::MirrorConfig& m, const std::string& source) {
  j.BeginObject();
  j.Member("diameter", m.diameter);
  j.Member("roc", m.roc);
  j.Member("conic", m.conic);
  j.Member("wavelength", m.wavelengthNm);
  j.Member("obstruction", m.obstruction);
  j.Member("doublePass", m.doublePass);
  j.Member("artificialNull", m.artificialNull);
  j.Member("source", source);
  j.EndObject();
}

// One source's figures and what it took out, as the summary prints them.
void WriteLedger(std::ostream& out, const char* label, const optics::SourceLedger& l,
                 double wavelengthNm) {
  if (!l.valid) return;
  // The label is padded to 15 columns to line up with the fixed labels of WriteSummary;
  // "Wavefront" gets six spaces.
  out << CFormat("%-15sRMS %.4lf, PV %.4lf, PV Zernike %.4lf, PVr %.4lf, Strehl %s; %s\n", label,
                 l.rms, l.pv, l.pvZernike, l.pvr, optics::StrehlText(l.strehl, "%.4lf").c_str(),
                 optics::RemovedText(l).c_str());
  for (const optics::RemovedTerm& t : l.removed) {
    out << CFormat("  removed %2d %-22s %9.4lf waves at %.1lf nm, RMS %.4lf\n", t.term,
                   optics::ZernikeReportName(t.term).c_str(), t.coefficient, wavelengthNm, t.rms);
  }
  if (l.nullZ8 != 0.0)
    out << CFormat("  removed artificial null    %9.4lf (term 8), RMS %.4lf\n", l.nullZ8,
                   l.nullRms);
  if (l.bathAstig != 0.0) {
    out << CFormat("  removed Bath astigmatism   %9.4lf (term 4), RMS %.4lf\n", l.bathAstig,
                   l.bathRms);
  }
}

}  // namespace

// Starts with the same members as ReportJson, through StatusMembers, so a reader can handle both
// alike. A kOk code would drop the message.
std::string FailureJson(int code, const std::string& message) {
  JsonWriter j;
  j.BeginObject();
  StatusMembers(j, code, message);
  j.EndObject();
  return j.str();
}

// Lines on the error stream end in a newline, which is stripped here: "no surface was added\n"
// loses only its end, and line breaks inside the text stay. If nothing remains, the last message
// shown is used; with no messages either, the result is empty.
std::string FailureMessage(const std::string& errorText, const std::vector<std::string>& messages) {
  std::string text = errorText;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  if (text.empty() && !messages.empty()) text = messages.back();
  return text;
}

std::string ReportJson(const AnalysisReport& r) {
  JsonWriter j;
  j.BeginObject();
  StatusMembers(j, r.exitCode, r.failure);
  j.Member("image", r.image);
  j.Member("fftSize", r.fftSize);
  j.Member("gridWidth", r.gridWidth);
  j.Member("gridHeight", r.gridHeight);
  j.Member("rms", r.rms);
  j.Member("pv", r.pv);
  j.Member("pvZernike", r.pvZernike);
  j.Member("pvr", r.pvr);
  j.Member("strehl", r.strehl);
  j.Member("bestConic", r.bestConic);
  j.Member("unwrapErrors", r.unwrapErrors);
  j.Member("seamsFound", r.seamsFound);
  j.Member("seamsClosed", r.seamsClosed);
  j.Member("seamsRemaining", r.seamsRemaining);
  j.Member("inverted", r.inverted);
  j.Member("signDecided", r.signDecided);
  j.Member("zernike", r.zernike);
  j.Member("messages", r.messages);
  j.Member("warnings", r.warnings);
  j.Key("mirror");
  MirrorMembers(j, r.mirror, r.mirrorSource);
  j.Key("sources");
  // The object is always written, and it is empty when neither source is valid.
  j.BeginObject();
  if (r.ledger.wavefront.valid) {
    j.Key("wavefront");
    LedgerMembers(j, r.ledger.wavefront);
  }
  if (r.ledger.zernike.valid) {
    j.Key("zernike");
    LedgerMembers(j, r.ledger.zernike);
  }
  j.EndObject();
  // An estimate that failed is left out just like one that was never requested; only the text
  // summary gives the reason.
  if (r.errorEstimate && r.errorEstimate->ok) {
    j.Key("errorEstimate");
    j.BeginObject();
    j.Member("rms", r.errorEstimate->rms);
    j.Member("pv", r.errorEstimate->pv);
    j.Member("mapRms", r.errorEstimate->mapRms);
    j.EndObject();
  }
  j.EndObject();
  return j.str();
}

void WriteSummary(const AnalysisReport& r, std::ostream& out) {
  const optics::MirrorConfig& m = r.mirror;
  out << "Image          " << r.image << "\n";
  out << CFormat("Mirror         \"%s\", %.1lf mm, R %.1lf mm, conic %.4lf, %.1lf nm, %s\n",
                 m.name.c_str(), m.diameter, m.roc, m.conic, m.wavelengthNm,
                 m.doublePass ? "double pass" : "single pass");
  out << "Mirror from    " << r.mirrorSource << (m.artificialNull ? ", null on" : ", null off")
      << "\n";
  // Any road text other than "vortex" is printed as the manual sidelobe.
  out << "Road           "
      << (r.road == "vortex" ? "vortex (\"2.    FFT\", \"3. Compute Surface\")" : "manual sidelobe")
      << "\n";
  out << CFormat("FFT size       %d x %d, wavefront grid %d x %d\n", r.fftSize, r.fftSize,
                 r.gridWidth, r.gridHeight);
  out << CFormat("RMS            %.4lf waves at 550 nm\n", r.rms);
  out << CFormat("PV             %.4lf waves at 550 nm (highest minus lowest point of the map)\n",
                 r.pv);
  out << CFormat("PV Zernike     %.4lf waves at 550 nm (of the fitted surface)\n", r.pvZernike);
  out << CFormat("PVr            %.4lf waves at 550 nm (robust PV: quote this one)\n", r.pvr);
  out << "Strehl         " << optics::StrehlText(r.strehl, "%.4lf") << "\n";
  out << CFormat("Best-fit conic %.4lf\n", r.bestConic);
  out << CFormat("Unwrap errors  %d%s%s\n", r.unwrapErrors,
                 r.inverted ? ", wavefront inverted" : "",
                 r.signDecided ? "" : ", sign not decided from the conic");
  if (r.seamsFound > 0)
    out << CFormat("Seams          %d whole-fringe seams found, %d closed, %d left\n", r.seamsFound,
                   r.seamsClosed, r.seamsRemaining);
  WriteLedger(out, "Wavefront", r.ledger.wavefront, m.wavelengthNm);
  WriteLedger(out, "Zernike model", r.ledger.zernike, m.wavelengthNm);
  for (const std::string& w : r.warnings)
    out << "Warning: " << w << "\n";
  if (r.errorEstimate) {
    out << (r.errorEstimate->ok
                ? CFormat("Error floor    RMS %.4lf, PV %.4lf, map RMS %.4lf waves at 550 nm (the "
                          "same road on a simulated picture like this one)\n",
                          r.errorEstimate->rms, r.errorEstimate->pv, r.errorEstimate->mapRms)
                : "Error floor    not estimated: " + r.errorEstimate->message + "\n");
  }
  // These coefficients are in waves at the mirror's own wavelength, unlike the RMS and PV lines
  // above, which are at 550 nm. The two cannot be compared directly unless the mirror's wavelength
  // is 550 nm.
  out << CFormat("Zernike terms, waves at %.1lf nm (fitted, before term removal):\n",
                 m.wavelengthNm);
  // The term number is also the index, so r.zernike must hold at least 16 values. Terms 0 to 2 and
  // those above 15 are not printed, while the JSON carries the whole list.
  for (int jt = 3; jt <= 15; ++jt) {
    out << CFormat("  %2d %-22s %9.4lf\n", jt, std::string(optics::ZernikeTermName(jt)).c_str(),
                   r.zernike[jt]);
  }
}

}  // namespace qm::cli
