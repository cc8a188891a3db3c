/*
 * Turns one command line into a run and an exit code. Main prepares Qt and hands the arguments to
 * Run, which parses them, answers the commands that need no settings at once, and only then opens
 * the settings and builds the prompter and the session for the rest. Results go to one stream and
 * messages to the other, so that the output can be read by a program. For an analysis the error
 * stream is wrapped in a copying buffer, because the JSON has to repeat a reason that was already
 * written as text.
 */
#include "cli/cli.h"

#include <QGuiApplication>
#include <QString>
#include <QtGlobal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <ostream>
#include <streambuf>

#include "app/analysis_session.h"
#include "base/fftw.h"
#include "base/text_format.h"
#include "cli/analyze_command.h"
#include "cli/answering_prompter.h"
#include "cli/cli_options.h"
#include "cli/demo_command.h"
#include "cli/settings_snapshot.h"
#include "cli/simulate_command.h"
#include "optics/mirror_config.h"

namespace qm::cli {
namespace {

// One raw string, printed as it stands: it starts right after the opening parenthesis and ends
// with its own newline, so Run adds none. A closing parenthesis directly followed by a double
// quote would end the literal early, so keep that pair out of the text. The exit codes and JSON
// keys described here are a promise to scripts; change them together with ExitCode and the report
// writers.
constexpr const char* kHelpText =
    R"(Usage: quellmark-cli [--settings FILE | --no-settings] COMMAND [ARGUMENTS]

Quellmark, interferometric testing of telescope mirrors, without a window.

Commands:
  analyze IMAGE --outline CX,CY,RX[,RY] [options]
                    Analyse one interferogram (BMP, JPEG, PNG or GIF) by the Fourier
                    road: "2.    FFT", then "3. Compute Surface" (vortex demodulation),
                    or with --sidelobe the manual sidelobe road. Prints the figures.
  simulate OUT.png [--size PX] [--zernike J=V,J=V,...] [--star A | --circles A]
           [--null-spherical] [--surface3d FILE.png [--view-size WxH]] [mirror options]
                    Write the interferogram a known surface would produce.
  demo              Simulate an interferogram of a known surface (a 150 mm f/5
                    paraboloid with a few tenths of a wave of error), analyse it as
                    analyze does and print the true and recovered figures side by side.
  tune-fft          Plan the usual transform sizes with FFTW_MEASURE and store the
                    wisdom (~/.cache/quellmark/fftw-wisdom, or $QUELLMARK_FFTW_WISDOM),
                    so that later analyses use measured plans without planning time.
  mirror [FILE]     Print the mirror configuration: the one of the settings, or the one
                    in the mirror configuration file FILE (".ini").

Options of analyze:
  --outline CX,CY,RX[,RY]      Mirror outline in image pixels (centre, radii; RY = RX
                               when left out). Required.
  --obstruction CX,CY,RX[,RY]  Outline of the central obstruction in the picture.
  --channel red|green|blue|all Colour channel to analyse. Without it (and with all) the
                               luminance of all channels is used and the advice to use
                               only the red or green channel is declined.
  --resize PX                  Answer "Yes" to the large-image question (mirror radius
                               over 500 pixels) and resize the mirror to PX pixels across,
                               for this run only (16 to 4096). Without it the picture
                               is not resized. A transform larger than 4096 x 4096 (the
                               longer side of the picture, unless it is resized) is
                               refused.
  --spike-mask R               Radius of the central spike mask, spectrum pixels
                               (default 10).
  --smooth-orientation P       "Smooth Orientation" slider, 1 to 100 (default 3).
  --invert yes|no              Answer to "The wavefront appears to be inverted." (default
                               yes, as a user pressing Yes).
  --sidelobe X,Y               Take the manual sidelobe road: a click at spectrum pixel
                               (X, Y), "Center Ellipse", then "Compute Surface".
  --circle | --half-plane      Filter of the sidelobe road (default: --half-plane).
  --as-specified               Run the plain road for this run, whatever the settings
                               "Extend fringes past the edge" and "Normalise fringe
                               contrast" say (the second on by default): the picture goes to
                               the transform without contrast normalisation and without
                               the fringes continued past the outline.
  --error-estimate             Also run the road on a simulated picture of the result,
                               taken like this one (outline, carrier, visibility,
                               noise), and report how far it comes back (about twice
                               the time): errorEstimate {rms, pv} in the JSON.
  --wft OUT.wft                Write the wavefront file.
  --zrn OUT.zrn                Write the Zernike file of the result.
  --json                       Print one JSON object in place of the summary.

Pictures of the result (analyze; --surface3d and --view-size also for simulate), drawn
as the desktop program draws them in a view of the view size and written whole or not at
all (a failed picture exits with 1; the format follows the extension: .png, .bmp, .jpg):
  --contour FILE.png           The "CONTOUR" page: the filled map with its contour lines,
                               colour bar and the headline with RMS, Strehl, best conic,
                               PVz (pvZernike) and PVr (pvr).
  --report-page FILE.png       The "Report" page: the map, the summary box, the Zernike
                               term table and the 3-D view; the places of the profile
                               graph and the nulled Foucault image stay framed and empty.
  --surface3d FILE.png         The 3-D view with its headline (simulate: of the Zernike
                               model of the given terms). Needs no display (EGL, Mesa).
  --view-size WxH              Size of the view the pictures are drawn in, 16 to 8192
                               pixels a side (default 800x600).
  --map-source zernike|wavefront
                               The result the pictures show: the Zernike set fitted to
                               the wavefront ("Zernike Based", default) or the measured
                               wavefront grid ("FFT WaveFront").

Mirror options (analyze and simulate; the values not given come from the settings):
  --mirror FILE.ini            Use the mirror configuration file FILE.ini.
  --diameter MM                Mirror diameter.
  --roc MM                     Radius of curvature.
  --conic K                    Desired conic constant (-1: paraboloid).
  --wavelength NM              Test wavelength.
  --obstruction-mm MM          Diameter of the central obstruction (0: none).
  --double-pass                The test is double pass.
  --no-artificial-null         Do not subtract the conic's artificial null.
  --mirror excludes the single values.

Options of simulate:
  --size PX                    Side of the square picture, 16 to 10000 (default 600); the
                               mirror is the centred circle of radius PX/2 - 5.
  --zernike J=V,...            Zernike coefficients, term J (0 to 41) in waves of the test
                               wavelength; every given term is drawn.
  --star A | --circles A       Add the star or ring calibration pattern of PV A waves.
  --null-spherical             Subtract the artificial null while drawing.

Options of every command:
  --settings FILE   Read the settings from FILE instead of the user's settings
                    (QUELLMARK_SETTINGS_DIR=DIR does the same with DIR/QM.ini).
  --no-settings     Use the built-in defaults, not the user's settings.
  --help            Show this text and exit.
  --version         Show the version and exit.
By default the user's settings are read as the desktop program reads them (with the
mirror the user configured). quellmark-cli never writes the settings.

Questions are answered from the flags; nothing waits for a person. Messages and the
questions with their answers go to standard error.

Output of analyze --json, one object: status ("ok", or "error" with message, the reason),
exitCode, exitMeaning, image, fftSize (N), gridWidth, gridHeight, rms, pv,
pvZernike, pvr, strehl, bestConic (waves at 550 nm; pv is max - min of the displayed
wavefront, pvZernike the PV of the fitted Zernike surface with the same terms removed,
pvr the robust PV: the PV of the terms through order 10 plus 3 x the RMS of the rest),
unwrapErrors, inverted, signDecided (false when the conic's spherical term was too small
against the measured one to tell the sign of the wavefront), seamsFound, seamsClosed,
seamsRemaining (whole-fringe seams of the unwrapped map and how many the re-join of the
regions between them closed; always 0 with --as-specified), zernike (the 42 fitted
coefficients in waves of the test wavelength, before any term is removed), messages
(every message shown), warnings, mirror (diameter, roc, conic, wavelength, obstruction,
doublePass, artificialNull, and source: "flags", "file", "settings" or "defaults"),
sources (objects wavefront and zernike: rms, pv, pvZernike, pvr, strehl, removedText,
removed: term, name, coefficient and rms of each term taken out, artificialNull and
bathAstigmatism with their RMS; the top-level figures are the wavefront's). A run that stops before it has figures prints one object with
status "error", message, exitCode and exitMeaning (the message stays on standard error);
a command line that is not understood prints only its message, on standard error.
Numbers are written with a full stop whatever the locale. Texts print a Strehl ratio
below 0.001 as "< 0.001" (the JSON keeps the number).

Exit codes: 0 success; 1 the analysis stopped or a file could not be written (the reason
is on standard error); 2 the command line was not understood; 3 an input file could not
be read.
)";

// The scale is a parameter, not read from m here, so the caller has to pass the one that belongs
// to the same mirror.
void PrintMirror(std::ostream& out, const optics::MirrorConfig& m, double lambdaScale) {
  out << "Mirror \"" << m.name << "\"\n";
  out << CFormat("  Diameter             %10.3lf mm\n", m.diameter);
  out << CFormat("  Radius of curvature  %10.3lf mm\n", m.roc);
  out << CFormat("  F-number             %10.3lf\n", m.fNumber);
  out << CFormat("  Conic constant       %10.4lf\n", m.conic);
  out << CFormat("  Obstruction          %10.3lf mm\n", m.obstruction);
  out << CFormat("  Test wavelength      %10.1lf nm\n", m.wavelengthNm);
  out << "  Test                 " << (m.doublePass ? "double pass" : "single pass") << "\n";
  out << "  Fringes              "
      << (m.traceMode == optics::kLightAndDarkTraced ? "Light and Dark Fringes Traced"
                                                     : "One Color Traced")
      << "\n";
  out << "  Fringe spacing       " << FormatGeneral(m.fringeSpacing) << " waves per fringe\n";
  out << "  Null per unit conic  " << FormatGeneral(m.nullPerConic) << " waves (Z8)\n";
  // The Z8 value is worked out and shown only while the null is on; otherwise the line says just
  // "off".
  out << "  Artificial null      "
      << (m.artificialNull ? "on, Z8 " + FormatGeneral(m.ArtificialNullZ8()) + " waves" : "off")
      << "\n";
  // "left-right " brings its own trailing space, so both flips read "left-right top-bottom".
  // "none" appears only when neither flag is set, which keeps the line from ending without a
  // value.
  out << "  Flip on load         " << (m.flipLeftRight ? "left-right " : "")
      << (m.flipVertical ? "top-bottom" : "") << (!m.flipLeftRight && !m.flipVertical ? "none" : "")
      << "\n";
  out << "  Wavelength scale     " << FormatGeneral(lambdaScale)
      << " (figures are reported in waves at 550 nm)\n";
}

// Needs neither settings nor a session, so Run calls it before either exists. A failure becomes
// kFailed with the reason on err, and the wisdom path is printed only after success.
int TuneFft(std::ostream& out, std::ostream& err) {
  std::string error;
  // The qm:: is needed: inside this namespace the plain name finds the two-stream function being
  // defined here, which hides the outer one. The callback flushes each line because FFTW_MEASURE
  // planning can take long, and a buffered line would leave the user without a sign of progress.
  const bool ok = qm::TuneFft(
      DefaultTuneSizes(),
      [&](int n) { out << "Planning " << n << " x " << n << " (FFTW_MEASURE)\n"
                       << std::flush; },
      &error);
  if (!ok) {
    err << "quellmark-cli: tune-fft failed: " << error << "\n";
    return kFailed;
  }
  out << "FFTW wisdom written to " << FftwWisdomPath() << "\n";
  return kOk;
}

// Writes to a stream and keeps a copy: the reason of a failure stays on standard error and
// goes into the JSON too.
class CopyingBuffer : public std::streambuf {
 public:
  // Only references are kept, so the target stream and the string must outlive the buffer. No put
  // area is set up, so nothing is held back here: single characters arrive in overflow and blocks
  // in xsputn, and both pass them on at once.
  CopyingBuffer(std::ostream& target, std::string& copy) : target_(target), copy_(copy) {}

 protected:
  int overflow(int c) override {
    // A call with eof carries no character. Returning not_eof reports success, since eof as a
    // result would mean failure, and neither the target nor the copy gets a stray byte.
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    target_.put(static_cast<char>(c));
    copy_.push_back(static_cast<char>(c));
    // The stream hands characters over as unsigned values, so the byte 0xFF comes in as 255 and is
    // not confused with eof. Returning c unchanged therefore counts as success for every byte,
    // including those of UTF-8 text.
    return c;
  }
  // Reports all n characters as written whatever the state of the target. The stream on top thus
  // stays good when the target has failed, and the copy still receives the whole reason for the
  // JSON.
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    target_.write(s, n);
    copy_.append(s, static_cast<size_t>(n));
    return n;
  }
  // Nothing is pending in this buffer, so a flush only has to be handed on to the target.
  int sync() override {
    target_.flush();
    return 0;
  }

 private:
  std::ostream& target_;
  std::string& copy_;
};

}  // namespace

// The order of the steps matters: parsing, then the commands without settings, then the settings,
// then prompter and session, then the command itself. Each early return leaves with its own exit
// code, and a command line that does not parse ends with kUsage before anything is opened.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const ParseResult parsed = ParseCommandLine(args);
  if (!parsed.ok()) {
    err << "quellmark-cli: " << parsed.error << "\nTry quellmark-cli --help\n";
    return kUsage;
  }
  const CommandLine& line = parsed.line;
  // These commands return before the settings are opened, so help, version, demo and tune-fft
  // still work when the settings file cannot be used. The others fall through to the code below.
  switch (line.command) {
    case Command::kHelp:
      out << kHelpText;
      return kOk;
    case Command::kVersion:
      out << "quellmark-cli " << QUELLMARK_VERSION << "\n";
      return kOk;
    case Command::kDemo:
      return RunDemo(out, err);
    case Command::kTuneFft:
      return TuneFft(out, err);
    default:
      break;
  }

  SettingsSnapshot settings;
  std::string error;
  // Worked out before the settings are opened, because a failure there must already answer in the
  // requested form. The json flag counts only for analyze.
  const bool json = line.command == Command::kAnalyze && line.analyze.json;
  // Settings that cannot be opened end the run with kFailed, not kUnreadable. With --json the same
  // text goes to both streams, so a script reading only the output still gets an object with the
  // reason.
  if (!settings.Open(line.settings, &error)) {
    err << "quellmark-cli: " << error << "\n";
    if (json) out << FailureJson(kFailed, "quellmark-cli: " + error) << "\n";
    return kFailed;
  }
  // Something to report about ignored settings is not an error: the text goes to err and the run
  // continues with exit codes unaffected.
  if (!settings.ignored().empty()) err << "quellmark-cli: " << settings.ignored() << "\n";
  // For commands other than analyze the answers keep their defaults: yes to the inversion
  // question, no to the resize and channel questions.
  PrompterAnswers answers;
  if (line.command == Command::kAnalyze) answers = AnswersFor(line.analyze);
  // Locals are destroyed in reverse order, so the session ends before the prompter and the
  // settings it was built with. Keep the three declarations in this order, since a message may
  // still come from the session's background work.
  AnsweringPrompter prompter(answers, &err);
  app::AnalysisSession session(settings.store(), prompter);

  if (line.command == Command::kAnalyze) {
    AnalysisReport report;
    // The string, the buffer and the stream are declared in this order because each one uses the
    // one before it. The prompter echoes to err directly and not through this copy, so errorText
    // holds only what the analysis wrote itself; that is why FailureMessage is also given the
    // prompter's messages.
    std::string errorText;
    CopyingBuffer copying(err, errorText);
    std::ostream copyingErr(&copying);
    const int code = AnalyzeInSession(line.analyze, session, prompter, copyingErr, report);
    // The flush travels through sync to err, so the messages are out before the result is written.
    copyingErr.flush();
    if (json) {
      // Both fields must be set before the report is turned into JSON, since its status, message
      // and meaning depend on them. On success the failure text stays empty.
      report.exitCode = code;
      if (code != kOk) report.failure = FailureMessage(errorText, prompter.messages());
      // fftSize starts at 0 in the report and so marks a run without figures. Code 1 with fftSize
      // 0 prints the short failure object, while code 1 with fftSize 1000 prints the full report
      // with its figures and the failure. Code 0 goes to the full report in either case.
      out << (code != kOk && report.fftSize == 0 ? FailureJson(code, report.failure)
                                                 : ReportJson(report))
          << "\n";
      return code;
    }
    // Without figures there is nothing to summarise, so out stays empty and the reason stands on
    // err alone. A run that failed after it had figures still prints its summary, but returns the
    // failing code.
    if (code != kOk && report.fftSize == 0) return code;
    WriteSummary(report, out);
    return code;
  }
  if (line.command == Command::kSimulate) {
    return SimulateInSession(line.simulate, session, out, err);
  }

  // Reached by the command that neither the switch nor the two branches above took. This is a
  // copy, so reading a file into it leaves the session's own mirror as it was.
  optics::MirrorConfig mirror = session.mirror();
  if (!line.mirrorFile.empty()) {
    if (!mirror.ReadIniFile(line.mirrorFile, &error)) {
      err << error << "\n";
      return kUnreadable;
    }
  }
  // The scale comes from the mirror being printed, so a configuration read from a file is shown
  // with the scale of its own wavelength and not with that of the session.
  PrintMirror(out, mirror, mirror.LambdaScale());
  return kOk;
}

int Main(int argc, char** argv) {
  // Pictures and text need QtGui, never a display: the offscreen platform unless the
  // caller chose one.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Qt's note that it made a runtime folder of its own is not news to a user of a
  // command-line program; every other Qt message still goes to standard error.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
    // Compared by its beginning, so whatever Qt adds after these words does not matter. The
    // handler is installed before the application object is created, so messages from Qt's
    // start-up pass through it too.
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    // The temporary byte array lives until the end of the whole statement, so the pointer from
    // constData stays valid while it is written.
    std::cerr << message.toLocal8Bit().constData() << "\n";
  });
  // Qt is given only the program name, so it cannot take options out of the command line that
  // ParseCommandLine has to see. QGuiApplication keeps references to the count and the array, so
  // both are declared before it and live longer; the count must be a variable, not a literal.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QGuiApplication app(qtArgc, qtArgv);
  // Leaves out the program name: an argc of 3 gives two arguments. They come from the real argv,
  // not from the shortened one made for Qt.
  std::vector<std::string> args(argv + 1, argv + argc);
  // The application object stays alive until Run has returned, which the drawing of pictures and
  // text relies on.
  return Run(args, std::cout, std::cerr);
}

}  // namespace qm::cli
