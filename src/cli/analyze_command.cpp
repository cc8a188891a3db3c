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

namespace qm::cli {

PrompterAnswers AnswersFor(const AnalyzeOptions& options) {
  PrompterAnswers a;
  a.resizeLargeImage = options.resize.has_value();
  a.useRedChannel = options.channel == image::Channel::kRed;
  a.useGreenChannel = options.channel == image::Channel::kGreen;
  a.invert = options.invert;
  return a;
}

int ApplyMirrorOptions(const MirrorOptions& options, app::AnalysisSession& session,
                       std::ostream& err) {
  optics::MirrorConfig mirror = session.mirror;
  if (!options.iniFile.empty()) {
    std::string error;
    if (!mirror.ReadIniFile(options.iniFile, &error)) {
      err << (error.empty() ? options.iniFile + " could not be read." : error) << "\n";
      return kUnreadable;
    }
  }
  options.ApplyTo(mirror);
  if (mirror.obstruction >= mirror.diameter) {
    err << "quellmark-cli: the obstruction (" << FormatGeneral(mirror.obstruction)
        << " mm) must be smaller than the mirror (" << FormatGeneral(mirror.diameter) << " mm)\n";
    return kUsage;
  }
  session.mirror = mirror;
  session.lambdaScale = mirror.wavelengthNm / 550.0;
  return kOk;
}

double GridPv(const wavefront::WavefrontGrid& grid) {
  double lo = std::numeric_limits<double>::infinity();
  double hi = -lo;
  for (double v : grid.values) {
    if (v == 0.0 || !std::isfinite(v)) continue;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  return hi >= lo ? hi - lo : 0.0;
}

namespace {

image::EllipseOutline ToOutline(const EllipseArg& e) {
  return image::EllipseOutline(e.cx, e.cy, e.rx, e.ry);
}

// A stop of the road: its messages were shown (and echoed); say something when there were
// none, so a stop never passes silently.
int Stopped(AnsweringPrompter& prompter, size_t before, std::ostream& err,
            const std::string& what) {
  if (prompter.messageCount() == before) err << "quellmark-cli: " << what << "\n";
  return kFailed;
}

// A write through the session: a failure is a message shown while it ran, or no file.
bool Written(AnsweringPrompter& prompter, size_t before, const std::string& path) {
  std::error_code ec;
  return prompter.messageCount() == before && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

int AnalyzeInSession(const AnalyzeOptions& o, app::AnalysisSession& session,
                     AnsweringPrompter& prompter, std::ostream& err, AnalysisReport& report) {
  if (const int code = ApplyMirrorOptions(o.mirror, session, err); code != kOk) return code;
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

  // The outlines as the user would have drawn them (opening the picture reset them).
  session.interferogram().PlaceOutlines(
      ToOutline(o.outline), o.obstruction ? ToOutline(*o.obstruction) : image::EllipseOutline());
  if (o.channel) session.interferogram().SetChannel(*o.channel);
  // For this run only: SetResizeValue would store it in the settings.
  if (o.resize) session.options().UseResizeValue(*o.resize);
  if (o.spikeMask) session.fft.spikeMaskRadius = *o.spikeMask;
  if (o.smoothOrientation) session.smoothOrientationSlider = *o.smoothOrientation;

  // The transform is N x N with N the longer side of the picture, and the road holds a
  // few N x N complex arrays: refuse what would take gigabytes rather than let the
  // allocation decide. The large-image resize (answered by --resize) brings N down to
  // about the resize value first.
  const bool resizes =
      o.resize && fourier::IsLargeImageForFft(session.interferogram().outlines().mirror.outline);
  if (o.resize && !resizes) {
    err << "quellmark-cli: --resize has no effect: the mirror radius is not above "
        << FormatGeneral(fourier::kLargeImageRadius) << " pixels, so no resize is offered\n";
  }
  const raster::ArgbImage& picture = session.interferogram().igram().WorkingImage();
  const int n = std::max(picture.width, picture.height);
  if (!resizes && n > kMaxFftSide) {
    err << CFormat(
        "quellmark-cli: the %d x %d picture needs a %d x %d transform, larger than %d x %d "
        "(%s GB of memory); crop it%s\n",
        picture.width, picture.height, n, n, kMaxFftSide, kMaxFftSide,
        FormatGeneral(kFftBytesPerElement * n * static_cast<double>(n) / 1e9, 3).c_str(),
        fourier::IsLargeImageForFft(session.interferogram().outlines().mirror.outline)
            ? " or give --resize PX"
            : "");
    return kFailed;
  }

  size_t before = prompter.messageCount();
  if (!session.ComputeSpectrum()) {
    return Stopped(prompter, before, err, "the spectrum could not be computed");
  }
  before = prompter.messageCount();
  if (!o.sidelobe) {
    report.road = "vortex";
    if (!session.ComputeVortexSurface()) {
      return Stopped(prompter, before, err, "the surface could not be computed");
    }
  } else {
    report.road = "sidelobe";
    const int n = session.fft.fftSize;
    const auto [x, y] = *o.sidelobe;
    if (!(x >= 0 && y >= 0 && x < n && y < n)) {
      err << "quellmark-cli: --sidelobe " << FormatGeneral(x) << "," << FormatGeneral(y)
          << " lies outside the " << n << " x " << n << " spectrum\n";
      return kUsage;
    }
    // A click on the sidelobe, then "Center Ellipse" makes the selector around it.
    session.fft.selectorPoints.clear();
    session.fft.sidelobeSelector = image::EllipseOutline();
    session.PlaceSidelobeSelector(x, y);
    session.CenterSidelobe();
    if (o.filterMode) session.SetSidelobeFilterMode(*o.filterMode);
    if (!session.ComputeSidelobeSurface()) {
      return Stopped(prompter, before, err, "the sidelobe surface could not be computed");
    }
  }

  const wavefront::LoadedWavefront* entry = session.wavefronts.Current();
  if (!entry) return Stopped(prompter, prompter.messageCount(), err, "no surface was added");
  report.image = o.image;
  report.fftSize = session.fft.fftSize;
  report.gridWidth = entry->grid.width;
  report.gridHeight = entry->grid.height;
  report.rms = session.metrics.rms;
  report.pv = GridPv(session.displayedWavefront) * session.lambdaScale;
  report.strehl = session.metrics.strehl;
  report.bestConic = session.metrics.bestConic;
  report.unwrapErrors = o.sidelobe ? 0 : session.unwrapErrors;
  report.inverted = o.sidelobe ? false : session.lastFftInverted;
  report.zernike = session.lastFftFit;
  report.mirror = session.mirror;

  int code = kOk;
  if (!o.wftFile.empty()) {
    before = prompter.messageCount();
    const bool started = session.SaveWavefrontFile(o.wftFile);
    if (started) session.jobs().WaitForJob();
    if (!started || !Written(prompter, before, o.wftFile)) {
      if (prompter.messageCount() == before) {
        err << "quellmark-cli: the wavefront could not be written to " << o.wftFile << "\n";
      }
      code = kFailed;
    }
  }
  if (!o.zrnFile.empty()) {
    before = prompter.messageCount();
    prompter.AnswerNextSave(o.zrnFile);
    session.SaveZernikeFile();
    if (!Written(prompter, before, o.zrnFile)) {
      if (prompter.messageCount() == before) {
        err << "quellmark-cli: the Zernike terms could not be written to " << o.zrnFile << "\n";
      }
      code = kFailed;
    }
  }
  if (WritePictures(o.pictures, session, err) != kOk) code = kFailed;
  report.messages = prompter.messages();
  return code;
}

std::string ReportJson(const AnalysisReport& r) {
  JsonWriter j;
  j.BeginObject();
  j.Key("image");
  j.String(r.image);
  j.Key("fftSize");
  j.Integer(r.fftSize);
  j.Key("gridWidth");
  j.Integer(r.gridWidth);
  j.Key("gridHeight");
  j.Integer(r.gridHeight);
  j.Key("rms");
  j.Number(r.rms);
  j.Key("pv");
  j.Number(r.pv);
  j.Key("strehl");
  j.Number(r.strehl);
  j.Key("bestConic");
  j.Number(r.bestConic);
  j.Key("unwrapErrors");
  j.Integer(r.unwrapErrors);
  j.Key("inverted");
  j.Bool(r.inverted);
  j.Key("zernike");
  j.BeginArray();
  for (double c : r.zernike)
    j.Number(c);
  j.EndArray();
  j.Key("messages");
  j.BeginArray();
  for (const std::string& m : r.messages)
    j.String(m);
  j.EndArray();
  j.EndObject();
  return j.str();
}

void WriteSummary(const AnalysisReport& r, std::ostream& out) {
  const optics::MirrorConfig& m = r.mirror;
  out << "Image          " << r.image << "\n";
  out << CFormat("Mirror         \"%s\", %.1lf mm, R %.1lf mm, conic %.4lf, %.1lf nm, %s\n",
                 m.name.c_str(), m.diameter, m.roc, m.conic, m.wavelengthNm,
                 m.doublePass ? "double pass" : "single pass");
  out << "Road           "
      << (r.road == "vortex" ? "vortex (\"2.    FFT\", \"3. Compute Surface\")" : "manual sidelobe")
      << "\n";
  out << CFormat("FFT size       %d x %d, wavefront grid %d x %d\n", r.fftSize, r.fftSize,
                 r.gridWidth, r.gridHeight);
  out << CFormat("RMS            %.4lf waves at 550 nm\n", r.rms);
  out << CFormat("PV             %.4lf waves at 550 nm\n", r.pv);
  out << CFormat("Strehl         %.4lf\n", r.strehl);
  out << CFormat("Best-fit conic %.4lf\n", r.bestConic);
  out << CFormat("Unwrap errors  %d%s\n", r.unwrapErrors, r.inverted ? ", wavefront inverted" : "");
  out << CFormat("Zernike terms, waves at %.1lf nm (fitted, before term removal):\n",
                 m.wavelengthNm);
  for (int jt = 3; jt <= 15; ++jt) {
    out << CFormat("  %2d %-22s %9.4lf\n", jt, std::string(optics::ZernikeTermName(jt)).c_str(),
                   r.zernike[jt]);
  }
}

}  // namespace qm::cli
