/*
 * Runs the whole analysis on a picture whose surface is known and prints how close the result
 * comes. BundledDemo supplies the mirror, the Zernike terms and the outline. RunDemo simulates the
 * picture, saves it in the settings snapshot's folder, analyses it with AnalyzeInSession and then
 * calls TrueFigures, which samples the input terms on the recovered grid. Both sets of figures
 * come from an AnalysisSession, so the differences in the table reflect the recovery and not two
 * ways of computing.
 */
#include "cli/demo_command.h"

#include <chrono>
#include <cmath>
#include <ostream>

#include "base/text_format.h"
#include "cli/cli.h"
#include "cli/settings_snapshot.h"
#include "optics/metrics_text.h"
#include "raster/image_file.h"

namespace qm::cli {

// The order matters: Recompute must run before `nullPerConic` is read for `ks`. Term 8 then
// becomes about -0.617 + 0.12 = -0.497 waves. The outline has to match the simulated picture:
// (320, 320) is the middle of 640 x 640, and the radius 315 leaves 5 pixels on each side.
DemoSetup BundledDemo() {
  DemoSetup d;
  d.mirror.name = "Demo 150 mm f/5";
  d.mirror.diameter = 150;
  d.mirror.roc = 1500;
  d.mirror.conic = -1;
  d.mirror.wavelengthNm = 632.8;
  d.mirror.obstruction = 0;
  d.mirror.doublePass = false;
  d.mirror.artificialNull = true;
  d.mirror.Recompute();

  // The parabola's spherical term K S (about -0.617 waves here) plus 0.12 wave of
  // undercorrection: the null leaves the 0.12.
  const double ks = d.mirror.conic * d.mirror.nullPerConic;
  d.simulate.size = 640;
  d.simulate.zernike = {{1, 9.0},  {2, -3.0}, {3, 1.0},       {4, 0.20}, {5, -0.12},
                        {6, 0.10}, {7, 0.05}, {8, ks + 0.12}, {9, 0.06}, {10, -0.04}};
  d.outline = {320, 320, 315, 315};
  return d;
}

// Builds a wavefront from the coefficients alone and lets a fresh session work out its figures.
// Geometry comes from `recovered`, so both maps cover the same pixels. If the settings snapshot
// cannot be opened, the report comes back with its default contents.
AnalysisReport TrueFigures(const optics::ZernikeCoefficients& c, const optics::MirrorConfig& mirror,
                           const wavefront::LoadedWavefront& recovered) {
  wavefront::LoadedWavefront truth;
  truth.name = "true surface";
  truth.outline = recovered.outline;
  truth.obstruction = recovered.obstruction;
  truth.grid = wavefront::WavefrontGrid(recovered.grid.width, recovered.grid.height);
  const image::EllipseOutline& o = truth.outline;
  for (int y = 0; y < truth.grid.height; ++y) {
    for (int x = 0; x < truth.grid.width; ++x) {
      if (!o.IsInside(x, y, 0)) continue;
      // A radius of zero means there is no central obstruction to leave out.
      if (truth.obstruction.radiusX > 0 && truth.obstruction.IsInside(x, y, 0)) continue;
      // Maps the pixel's centre to the unit disc, hence the 0.5. With centre 320 and radius 315,
      // columns 319 and 320 give u of about -0.0016 and +0.0016, symmetric about the middle. Rows
      // count downwards while v points up, so v changes sign.
      const double u = (x + 0.5 - o.centreX) / o.radiusX;
      const double v = -(y + 0.5 - o.centreY) / o.radiusY;
      double w = 0;
      for (int j = 0; j < optics::kZernikeTermCount; ++j) {
        if (c[j] != 0.0) w += c[j] * optics::ZernikeTerm(j, u, v);
      }
      truth.grid.at(x, y) = w != 0.0 ? w : 1e-12;  // 0.0 would mean "no data"
    }
  }

  // Built-in settings keep the user's own configuration from changing the reference figures.
  SettingsSnapshot settings;
  SettingsChoice builtIn;
  builtIn.builtIn = true;
  AnalysisReport r;
  std::string error;
  if (!settings.Open(builtIn, &error)) return r;
  AnsweringPrompter prompter(PrompterAnswers{}, nullptr);
  app::AnalysisSession session(settings.store(), prompter);
  session.SetMirror(mirror);
  // The size must be read before `truth` is moved into the session below.
  r.gridWidth = truth.grid.width;
  r.gridHeight = truth.grid.height;
  session.wavefronts().ShowWavefront(std::move(truth), app::DisplayMode::Contour);
  // The figures are read only after the mirror is set and the wavefront shown. PV is taken from
  // the session's displayed map, as `truth` has been moved from by now.
  r.rms = session.metrics().rms;
  r.pv = GridPv(session.wavefronts().displayed()) * session.mirror().LambdaScale();
  r.pvZernike = session.metrics().pvZernike;
  r.pvr = session.metrics().pvr;
  r.strehl = session.metrics().strehl;
  r.bestConic = session.metrics().bestConic;
  // These are the input coefficients themselves, not a fit to the sampled map.
  r.zernike = c;
  r.mirror = mirror;
  return r;
}

// `settings` must outlive the session, which works on its store, and its folder holds the picture
// that the analysis reads back.
int RunDemo(std::ostream& out, std::ostream& err) {
  const DemoSetup demo = BundledDemo();
  SettingsSnapshot settings;
  SettingsChoice builtIn;
  builtIn.builtIn = true;
  std::string error;
  if (!settings.Open(builtIn, &error)) {
    err << "quellmark-cli: " << error << "\n";
    return kFailed;
  }

  const fringes::SimulatedIgram sim = SimulatePicture(demo.simulate, demo.mirror);
  const std::string picture = (settings.folder() / "demo-igram.png").string();
  if (sim.picture.empty() || !raster::SaveImageFile(picture, sim.picture, "image/png", &error)) {
    err << "quellmark-cli: the demonstration picture could not be made: " << error << "\n";
    return kFailed;
  }

  // Fills the same record the command line would produce, so the demo takes the path of a real
  // analyze run. It must be complete before AnswersFor derives the prompter's answers from it.
  AnalyzeOptions analyze;
  analyze.image = picture;
  analyze.outline = demo.outline;
  analyze.mirror.diameter = demo.mirror.diameter;
  analyze.mirror.roc = demo.mirror.roc;
  analyze.mirror.conic = demo.mirror.conic;
  analyze.mirror.wavelength = demo.mirror.wavelengthNm;
  analyze.mirror.obstruction = demo.mirror.obstruction;
  analyze.channel = image::Channel::kGreen;  // the simulated picture is green only
  AnsweringPrompter prompter(AnswersFor(analyze), &err);
  app::AnalysisSession session(settings.store(), prompter);
  // MirrorOptions has no field for a name, so the name is put into the session's mirror
  // separately, before the analysis.
  optics::MirrorConfig named = session.mirror();
  named.name = demo.mirror.name;
  session.SetMirror(named);
  AnalysisReport found;
  // The clock starts after the picture has been simulated and saved, so the printed time covers
  // AnalyzeInSession alone. steady_clock is unaffected by changes to the system time.
  const auto start = std::chrono::steady_clock::now();
  if (const int code = AnalyzeInSession(analyze, session, prompter, err, found); code != kOk) {
    return code;
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // Spreads the (term, value) pairs over the full coefficient array; the braces zero the terms the
  // demo does not set.
  optics::ZernikeCoefficients input{};
  for (const auto& [j, c] : demo.simulate.zernike)
    input[j] = c;
  // Uses the session's mirror, not the demo's, so that both columns rest on the same
  // configuration. Current() is dereferenced, which relies on the analysis having succeeded above.
  const AnalysisReport truth =
      TrueFigures(input, session.mirror(), *session.wavefronts().list().Current());

  const optics::MirrorConfig& m = session.mirror();
  out << "Quellmark demo: a simulated interferogram of a known surface, analysed as\n"
         "\"quellmark-cli analyze\" does (\"2.    FFT\", then \"3. Compute Surface\").\n\n";
  out << CFormat("Mirror  \"%s\": %.0lf mm, R %.0lf mm (f/%.1lf), conic %.1lf, %.1lf nm, %s\n",
                 m.name.c_str(), m.diameter, m.roc, m.fNumber, m.conic, m.wavelengthNm,
                 m.doublePass ? "double pass" : "single pass");
  out << CFormat("        artificial null Z8 %.4lf waves\n", m.ArtificialNullZ8());
  out << CFormat(
      "Picture %d x %d, mirror circle (%.0lf, %.0lf) radius %.0lf; FFT %d x %d, "
      "grid %d x %d, %d possible unwrap errors%s\n",
      sim.picture.width, sim.picture.height, demo.outline.cx, demo.outline.cy, demo.outline.rx,
      found.fftSize, found.fftSize, found.gridWidth, found.gridHeight, found.unwrapErrors,
      found.inverted ? ", inverted" : "");
  out << CFormat("Reading, transforms, demodulation, unwrap and fit: %.0lf ms\n\n", ms);
  out << "Figure (waves at 550 nm)          true  recovered  difference\n";
  // The difference is recovered minus true: 0.1200 against 0.1195 prints as -0.0005.
  const auto row = [&](const char* name, double t, double f) {
    out << CFormat("  %-28s %9.4lf  %9.4lf  %+10.4lf\n", name, t, f, f - t);
  };
  const auto strehlRow = [&](double t, double f) {
    out << CFormat("  %-28s %9s  %9s  %+10.4lf\n", "Strehl", optics::StrehlText(t, "%.4lf").c_str(),
                   optics::StrehlText(f, "%.4lf").c_str(), f - t);
  };
  row("RMS", truth.rms, found.rms);
  row("PV (map max - min)", truth.pv, found.pv);
  row("PV of the Zernike fit", truth.pvZernike, found.pvZernike);
  row("PVr (robust PV)", truth.pvr, found.pvr);
  strehlRow(truth.strehl, found.strehl);
  row("Best-fit conic", truth.bestConic, found.bestConic);
  out << CFormat("Zernike terms (waves at %.1lf nm)\n", m.wavelengthNm);
  // Starts at 3 because piston and the two tilts belong to the set-up. The true value shown for
  // term 8 still contains the parabola's own spherical part, about -0.497 and not 0.12.
  for (int j = 3; j <= 10; ++j) {
    row(CFormat("%2d %s", j, std::string(optics::ZernikeTermName(j)).c_str()).c_str(), input[j],
        found.zernike[j]);
  }
  out << "Tilt (terms 1, 2) and piston are the set-up's; terms 0 to 3, 6 and 7 and the\n"
         "artificial null are removed before RMS, PV and Strehl, as in the desktop program.\n"
         "PV is the highest minus the lowest point of the map, so it is set by the\n"
         "outermost pixels, where the demodulation is least certain. PV of the Zernike fit\n"
         "is the PV of the fitted surface (the same terms and null removed), sampled over\n"
         "the mirror: the noise and the edge pixels do not reach it, nor does fine structure\n"
         "the terms cannot follow. PVr, the robust PV (Evans), is the PV of the terms\n"
         "through order 10 plus 3 x the RMS of everything they leave: the figure to quote.\n"
         "The RMS and the Strehl ratio average over the whole mirror.\n";
  return kOk;
}

}  // namespace qm::cli
