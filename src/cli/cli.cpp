#include "cli/cli.h"

#include <iostream>
#include <memory>
#include <ostream>

#include "app/analysis_session.h"
#include "app/console_prompter.h"
#include "app/settings_store.h"
#include "optics/mirror_config.h"
#include "optics/text_format.h"
#include "optics/zernike_basis.h"

namespace qm::cli {
namespace {

constexpr const char* kHelpText = R"(Usage: quellmark-cli [OPTIONS] COMMAND [ARGUMENTS]

Quellmark, interferometric testing of telescope mirrors, without a window.

Commands:
  demo              Start a session as the desktop program does and print the mirror
                    configuration with its derived values (fringe spacing, artificial
                    null, wavelength scale) and the demonstration Zernike surface.
  mirror [FILE]     Print the mirror configuration: the stored one, or the one in the
                    mirror configuration file FILE (".ini").

Options:
  --settings FILE   Use the settings file FILE instead of the user's settings
                    (QUELLMARK_SETTINGS_DIR=DIR does the same with DIR/QM.ini).
  --yes             Answer "Yes" to every question (default: "No").
  --help            Show this text and exit.
  --version         Show the version and exit.

Numbers are printed with a full stop whatever the locale. Reported figures are in waves
at 550 nm; Zernike coefficients in waves of the test wavelength.

Exit codes: 0 success, 1 the command failed (the reason is on standard error),
2 the command line was not understood.

The analysis of interferograms (analyze, simulate, batch) is not part of this build yet.
)";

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
  out << "  Artificial null      "
      << (m.artificialNull ? "on, Z8 " + FormatGeneral(m.ArtificialNullZ8()) + " waves" : "off")
      << "\n";
  out << "  Flip on load         " << (m.flipLeftRight ? "left-right " : "")
      << (m.flipVertical ? "top-bottom" : "") << (!m.flipLeftRight && !m.flipVertical ? "none" : "")
      << "\n";
  out << "  Wavelength scale     " << FormatGeneral(lambdaScale)
      << " (figures are reported in waves at 550 nm)\n";
}

int Demo(app::AnalysisSession& session, std::ostream& out) {
  out << "Quellmark " << QUELLMARK_VERSION << ": headless session\n";
  PrintMirror(out, session.mirror, session.lambdaScale);
  out << CFormat("Demonstration surface (Zernike coefficients in waves at %.1lf nm):\n",
                 session.mirror.wavelengthNm);
  for (int j = 0; j < optics::kZernikeTermCount; ++j) {
    const double c = session.zernikes.live[j];
    if (c == 0.0) continue;
    out << CFormat("  %2d %-22s %12s\n", j, std::string(optics::ZernikeTermName(j)).c_str(),
                   FormatGeneral(c).c_str());
  }
  const optics::CurrentMetrics& m = session.metrics;
  out << CFormat(
      "Figure of the demonstration surface (waves at 550 nm, enabled terms, null removed):\n"
      "  RMS %6.4lf   Strehl %6.4lf   best-fit conic %7.4lf\n",
      m.rms, m.strehl, m.bestConic);
  out << "Settings: " << session.ResizeButtonText() << ", wave limit "
      << FormatGeneral(session.height.waveLimit) << ", surface scale "
      << FormatGeneral(session.height.surfaceScale) << "\n";
  return kOk;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string settingsFile;
  bool yes = false;
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      out << kHelpText;
      return kOk;
    }
    if (a == "--version") {
      out << "quellmark-cli " << QUELLMARK_VERSION << "\n";
      return kOk;
    }
    if (a == "--yes") {
      yes = true;
    } else if (a == "--settings") {
      if (i + 1 >= args.size()) {
        err << "quellmark-cli: --settings needs a file name\n";
        return kUsage;
      }
      settingsFile = args[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      err << "quellmark-cli: unknown option " << a << "\nTry quellmark-cli --help\n";
      return kUsage;
    } else {
      rest.push_back(a);
    }
  }
  if (rest.empty()) {
    err << kHelpText;
    return kUsage;
  }
  const std::string& command = rest[0];
  if (command != "demo" && command != "mirror") {
    err << "quellmark-cli: unknown command " << command << "\nTry quellmark-cli --help\n";
    return kUsage;
  }
  if ((command == "demo" && rest.size() > 1) || rest.size() > 2) {
    err << "quellmark-cli: too many arguments for " << command << "\n";
    return kUsage;
  }

  std::unique_ptr<app::SettingsStore> store =
      settingsFile.empty() ? app::SettingsStore::OpenDefault()
                           : std::make_unique<app::SettingsStore>(settingsFile);
  app::ConsolePrompter prompter(err, yes);
  app::AnalysisSession session(*store, prompter);

  if (command == "demo") return Demo(session, out);

  optics::MirrorConfig mirror = session.mirror;
  if (rest.size() == 2) {
    std::string error;
    if (!mirror.ReadIniFile(rest[1], &error)) {
      err << error << "\n";
      return kFailed;
    }
  }
  PrintMirror(out, mirror, mirror.wavelengthNm / 550.0);
  return kOk;
}

int Main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return Run(args, std::cout, std::cerr);
}

}  // namespace qm::cli
