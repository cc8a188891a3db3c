/*
 * Turns the argument list into a CommandLine record or one error text, without opening a file.
 * ParseCommandLine picks out the options shared by all commands, finds the command word and
 * collects what follows it in `rest`. A Parser then walks `rest`: ParseAnalyze and ParseSimulate
 * offer each argument first to MirrorOption, then to PictureOption, then to their own options, and
 * last take it as the image or output name. Checks that compare several options wait until the
 * walk has ended, because options may come in any order. Helpers report failure by returning
 * false, and Parser::error carries the reason.
 */
#include "cli/cli_options.h"

#include <charconv>
#include <cmath>
#include <set>
#include <string_view>
#include <system_error>

#include "optics/zernike_basis.h"

namespace qm::cli {

// Overwrites only what the user gave. The optionals are tested, not their values, so an explicit
// --obstruction-mm 0 does replace a stored obstruction. The two flags work one way: they can
// switch double pass on and the artificial null off, but leaving them out keeps whatever `mirror`
// already says. Recompute has to stay last, since the derived values depend on the fields set
// above it. `iniFile` plays no part here.
void MirrorOptions::ApplyTo(optics::MirrorConfig& mirror) const {
  if (diameter) mirror.diameter = *diameter;
  if (roc) mirror.roc = *roc;
  if (conic) mirror.conic = *conic;
  if (wavelength) mirror.wavelengthNm = *wavelength;
  if (obstruction) mirror.obstruction = *obstruction;
  if (doublePass) mirror.doublePass = true;
  if (noArtificialNull) mirror.artificialNull = false;
  mirror.Recompute();
}

namespace {

// std::from_chars never looks at the locale: "0,5" is refused under any locale.
bool ParseDouble(std::string_view text, double& value) {
  if (text.empty()) return false;
  // from_chars accepts a leading minus but no plus, so the plus is dropped first. A lone "+"
  // leaves an empty text, which from_chars then refuses.
  if (text.front() == '+') text.remove_prefix(1);
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be consumed, so "12mm" is refused although 12 was read. from_chars also
  // understands "inf" and "nan"; isfinite keeps them out, and the range checks further on rely on
  // that because a NaN compares false with every limit. `value` is untouched on failure.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

// Works like ParseDouble for whole numbers. "4.5" fails because ".5" is left over, and a number
// too large for an int fails through `ec` instead of wrapping.
bool ParseInt(std::string_view text, int& value) {
  if (text.empty()) return false;
  if (text.front() == '+') text.remove_prefix(1);
  int v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  value = v;
  return true;
}

// Keeps empty parts, so "1,,2" gives three parts and an empty text gives one; the number parsers
// then refuse the empty ones. The parts are views into the caller's text, which must outlive them.
std::vector<std::string_view> SplitCommas(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    // For the last part `comma` is npos, so the length is huge and substr cuts it at the end of
    // the text.
    parts.push_back(text.substr(start, comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return parts;
}

// Walks the arguments of one command; every error names the option it is about.
class Parser {
 public:
  // Keeps a reference, not a copy: the argument vector must live as long as the parser.
  explicit Parser(const std::vector<std::string>& args) : args_(args) {}

  bool Done() const { return i_ >= args_.size(); }
  // Does no bounds check, so call it only after Done() has returned false. The reference points
  // into the argument vector.
  const std::string& Next() { return args_[i_++]; }
  // The value after the option just read.
  bool Value(const std::string& option, std::string& value) {
    // The next argument is taken as it stands, even with a leading dash. That is what lets
    // "--conic -1" work.
    if (Done()) return Fail(option + " needs a value");
    value = Next();
    return true;
  }
  // Keeps the first message and ignores later ones, so the user sees the earliest mistake. It
  // always returns false, which lets callers write `return Fail(...)`.
  bool Fail(const std::string& message) {
    if (error.empty()) error = message;
    return false;
  }
  // Each option at most once.
  bool First(const std::string& option) {
    // insert reports in `second` whether the name was new, so one call both tests and records it.
    if (!seen_.insert(option).second) return Fail(option + " is given more than once");
    return true;
  }

  // Reads the option's value and accepts it from `low` to `high`, both ends included unless
  // `lowOpen` is set. With low = 0, --diameter 0 is refused (open) while --obstruction-mm 0 passes
  // (closed). `out` is written only on success.
  bool Double(const std::string& option, double low, double high, bool lowOpen, double& out) {
    std::string text;
    if (!Value(option, text)) return false;
    double v = 0;
    if (!ParseDouble(text, v)) return Fail(option + ": \"" + text + "\" is not a number");
    if ((lowOpen ? v <= low : v < low) || v > high) {
      return Fail(option + ": " + text + " is out of range");
    }
    out = v;
    return true;
  }
  bool Int(const std::string& option, int low, int high, int& out) {
    std::string text;
    if (!Value(option, text)) return false;
    int v = 0;
    if (!ParseInt(text, v)) return Fail(option + ": \"" + text + "\" is not a whole number");
    if (v < low || v > high) return Fail(option + ": " + text + " is out of range");
    out = v;
    return true;
  }
  bool Ellipse(const std::string& option, EllipseArg& out) {
    std::string text;
    if (!Value(option, text)) return false;
    const std::vector<std::string_view> parts = SplitCommas(text);
    double v[4] = {0, 0, 0, 0};
    // The count is settled before the loop, which therefore cannot index past v[3]. The first part
    // that is not a number ends the loop.
    bool ok = parts.size() == 3 || parts.size() == 4;
    for (size_t k = 0; ok && k < parts.size(); ++k)
      ok = ParseDouble(parts[k], v[k]);
    // Three numbers mean a circle: "320,320,315" becomes a centre of (320, 320) with both radii
    // 315.
    if (parts.size() == 3) v[3] = v[2];
    if (!ok) return Fail(option + ": \"" + text + "\" is not CX,CY,RX[,RY]");
    if (v[2] <= 0 || v[3] <= 0) return Fail(option + ": the radii must be positive");
    constexpr double kLimit = 1e6;  // pixels: beyond any picture this program reads
    // The limit applies to the centre as well as the radii. The centre may be negative or lie
    // outside the picture; only the radii have to be positive.
    for (double x : v) {
      if (std::fabs(x) > kLimit) return Fail(option + ": \"" + text + "\" is out of range");
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
  }

  // The mirror options; false on an error. `handled` says whether `a` was one of them.
  bool MirrorOption(const std::string& a, MirrorOptions& m, bool& handled) {
    struct MirrorValue {
      const char* option;
      std::optional<double> MirrorOptions::*field;
      double low, high;
      bool lowOpen;  // the low end itself is refused
    };
    // Options that take one number differ only in target field and range, so a new one needs just
    // a row here. The member pointer says which optional of MirrorOptions receives the value.
    static constexpr MirrorValue kValues[] = {
        {"--diameter", &MirrorOptions::diameter, 0, 1e5, true},
        {"--roc", &MirrorOptions::roc, 0, 1e7, true},
        {"--conic", &MirrorOptions::conic, -1e3, 1e3, false},
        {"--wavelength", &MirrorOptions::wavelength, 100, 1e5, false},
        {"--obstruction-mm", &MirrorOptions::obstruction, 0, 1e5, false},
    };
    // There are three outcomes: false means an error was recorded, true with `handled` set means
    // the option was consumed, and true with `handled` cleared means the caller should try the
    // argument elsewhere. Callers must test the return value before `handled`.
    handled = true;
    for (const MirrorValue& v : kValues) {
      if (a != v.option) continue;
      double x = 0;
      if (!First(a) || !Double(a, v.low, v.high, v.lowOpen, x)) return false;
      // Reached only after the duplicate, number and range checks, so a refused value never marks
      // the field as given.
      m.*v.field = x;
      return true;
    }
    if (a == "--mirror") return First(a) && Value(a, m.iniFile);
    // The assignment inside the parentheses yields true, so the flag is set and success returned
    // in one expression, but only if First passed.
    if (a == "--double-pass") return First(a) && (m.doublePass = true);
    if (a == "--no-artificial-null") return First(a) && (m.noArtificialNull = true);
    handled = false;
    return true;
  }
  bool CheckMirror(const MirrorOptions& m) {
    // A file describes the whole mirror, so mixing it with single values would leave open which
    // one wins. The two flags count as single values here.
    if (!m.iniFile.empty() && m.AnyValue()) {
      return Fail("--mirror cannot be combined with single mirror values");
    }
    // Compared only when both are on the command line; equal values are refused too.
    if (m.diameter && m.obstruction && *m.obstruction >= *m.diameter) {
      return Fail("--obstruction-mm must be smaller than the mirror diameter");
    }
    return true;
  }

  // The picture flags; `all` also takes --contour, --report-page and --map-source.
  bool PictureOption(const std::string& a, PictureOptions& o, bool all, bool& handled) {
    // Follows the same three-way contract as MirrorOption. With `all` false, the options limited
    // to analyze stay unhandled, and simulate goes on to report them as unknown.
    handled = true;
    if (all && a == "--contour") return First(a) && Value(a, o.contour);
    if (all && a == "--report-page") return First(a) && Value(a, o.report);
    if (a == "--surface3d") return First(a) && Value(a, o.surface3d);
    if (a == "--view-size") {
      std::string v;
      if (!First(a) || !Value(a, v)) return false;
      // "800x600" splits at index 3 into "800" and "600". Anything after a second x stays in the
      // height text, so "800x600x2" fails as a number.
      const size_t x = v.find_first_of("xX");
      int w = 0, h = 0;
      if (x == std::string::npos || !ParseInt(std::string_view(v).substr(0, x), w) ||
          !ParseInt(std::string_view(v).substr(x + 1), h)) {
        return Fail("--view-size: \"" + v + "\" is not WxH");
      }
      if (w < kMinViewSide || h < kMinViewSide || w > kMaxViewSide || h > kMaxViewSide) {
        return Fail("--view-size: " + v + " is out of range (" + std::to_string(kMinViewSide) +
                    " to " + std::to_string(kMaxViewSide) + " pixels a side)");
      }
      // Both sides are stored together once both have passed. `viewSizeGiven` is kept apart
      // because 800 x 600 is also the default, so the numbers alone cannot show that the option
      // was used.
      o.viewWidth = w;
      o.viewHeight = h;
      o.viewSizeGiven = true;
      return true;
    }
    if (all && a == "--map-source") {
      std::string v;
      if (!First(a) || !Value(a, v)) return false;
      if (v == "zernike") {
        o.source = MapSource::kZernike;
      } else if (v == "wavefront") {
        o.source = MapSource::kWavefront;
      } else {
        return Fail("--map-source must be zernike or wavefront");
      }
      o.sourceGiven = true;
      return true;
    }
    handled = false;
    return true;
  }

  // The size and source say how to draw pictures: without a picture they are a mistake.
  // Two outputs of one run must not be the same file.
  bool CheckPictures(const PictureOptions& o, const std::vector<std::string>& otherOutputs) {
    if ((o.viewSizeGiven || o.sourceGiven) && !o.Any()) {
      return Fail(std::string(o.viewSizeGiven ? "--view-size" : "--map-source") +
                  " needs a picture to draw (--contour, --report-page or --surface3d)");
    }
    // Names are compared as text, and empty ones mean the output was not asked for. Duplicates
    // within `otherOutputs` merge silently in the set, so the caller has to compare those itself,
    // as ParseAnalyze does for --wft and --zrn.
    std::set<std::string> names;
    for (const std::string& f : otherOutputs)
      if (!f.empty()) names.insert(f);
    for (const std::string* f : {&o.contour, &o.report, &o.surface3d}) {
      if (f->empty()) continue;
      if (!names.insert(*f).second) return Fail(*f + " is named for two outputs");
    }
    return true;
  }

  std::string error;

 private:
  const std::vector<std::string>& args_;
  size_t i_ = 0;
  std::set<std::string> seen_;
};

// A lone "-" counts as a plain argument, not an option.
bool IsOption(const std::string& a) {
  return a.size() > 1 && a[0] == '-';
}

bool ParseAnalyze(Parser& p, AnalyzeOptions& o) {
  // EllipseArg has no state for "not given", so this flag records that the required outline was
  // seen.
  bool haveOutline = false;
  while (!p.Done()) {
    const std::string a = p.Next();
    bool handled = false;
    if (!p.MirrorOption(a, o.mirror, handled)) return false;
    if (handled) continue;
    if (!p.PictureOption(a, o.pictures, true, handled)) return false;
    if (handled) continue;
    if (a == "--outline") {
      if (!p.First(a) || !p.Ellipse(a, o.outline)) return false;
      haveOutline = true;
    } else if (a == "--obstruction") {
      EllipseArg e;
      if (!p.First(a) || !p.Ellipse(a, e)) return false;
      o.obstruction = e;
    } else if (a == "--channel") {
      std::string v;
      if (!p.First(a) || !p.Value(a, v)) return false;
      if (v == "red") {
        o.channel = image::Channel::kRed;
      } else if (v == "green") {
        o.channel = image::Channel::kGreen;
      } else if (v == "blue") {
        o.channel = image::Channel::kBlue;
      } else if (v == "all") {
        o.channel = image::Channel::kAll;
      } else {
        return p.Fail("--channel must be red, green, blue or all");
      }
    } else if (a == "--resize") {
      // Numbers are read into a local first because the target is an optional, which must stay
      // empty when the option is missing or wrong.
      int v = 0;
      if (!p.First(a) || !p.Int(a, 16, 4096, v)) return false;
      o.resize = v;
    } else if (a == "--spike-mask") {
      int v = 0;
      if (!p.First(a) || !p.Int(a, 0, 10000, v)) return false;
      o.spikeMask = v;
    } else if (a == "--smooth-orientation") {
      int v = 0;
      if (!p.First(a) || !p.Int(a, 1, 100, v)) return false;
      o.smoothOrientation = v;
    } else if (a == "--invert") {
      std::string v;
      if (!p.First(a) || !p.Value(a, v)) return false;
      if (v != "yes" && v != "no") return p.Fail("--invert must be yes or no");
      o.invert = v == "yes";
    } else if (a == "--sidelobe") {
      std::string v;
      if (!p.First(a) || !p.Value(a, v)) return false;
      const std::vector<std::string_view> parts = SplitCommas(v);
      double x = 0, y = 0;
      if (parts.size() != 2 || !ParseDouble(parts[0], x) || !ParseDouble(parts[1], y)) {
        return p.Fail("--sidelobe: \"" + v + "\" is not X,Y");
      }
      o.sidelobe = std::make_pair(x, y);
    } else if (a == "--circle" || a == "--half-plane") {
      // The optional doubles as the duplicate check: a repeated --circle is caught here as well,
      // so First is not called.
      if (o.filterMode) return p.Fail("give only one of --circle and --half-plane");
      o.filterMode = a == "--circle" ? fourier::SidelobeFilterMode::kCircle
                                     : fourier::SidelobeFilterMode::kHalfPlane;
    } else if (a == "--as-specified") {
      if (!p.First(a)) return false;
      o.asSpecified = true;
    } else if (a == "--error-estimate") {
      if (!p.First(a)) return false;
      o.errorEstimate = true;
    } else if (a == "--wft") {
      if (!p.First(a) || !p.Value(a, o.wftFile)) return false;
    } else if (a == "--zrn") {
      if (!p.First(a) || !p.Value(a, o.zrnFile)) return false;
    } else if (a == "--json") {
      if (!p.First(a)) return false;
      o.json = true;
    } else if (IsOption(a)) {
      return p.Fail("unknown option " + a + " for analyze");
    } else if (o.image.empty()) {
      o.image = a;
    } else {
      return p.Fail("analyze takes one image, not also " + a);
    }
  }
  // From here on the checks need the complete command line; --circle, for example, may stand
  // before the --sidelobe it depends on.
  if (o.image.empty()) return p.Fail("analyze needs an image file");
  if (!haveOutline) return p.Fail("analyze needs --outline CX,CY,RX[,RY]");
  if (o.filterMode && !o.sidelobe) return p.Fail("--circle and --half-plane need --sidelobe");
  // Both names are empty when neither file is wanted, hence the test for an empty name before
  // comparing.
  if (!o.wftFile.empty() && o.wftFile == o.zrnFile) {
    return p.Fail("--wft and --zrn name the same file");
  }
  if (!p.CheckPictures(o.pictures, {o.wftFile, o.zrnFile})) return false;
  return p.CheckMirror(o.mirror);
}

bool ParseSimulate(Parser& p, SimulateOptions& o) {
  while (!p.Done()) {
    const std::string a = p.Next();
    bool handled = false;
    if (!p.MirrorOption(a, o.mirror, handled)) return false;
    if (handled) continue;
    if (!p.PictureOption(a, o.pictures, false, handled)) return false;
    if (handled) continue;
    if (a == "--size") {
      if (!p.First(a) || !p.Int(a, kMinSimulatedSize, kMaxSimulatedSize, o.size)) return false;
    } else if (a == "--zernike") {
      std::string v;
      if (!p.First(a) || !p.Value(a, v)) return false;
      std::set<int> terms;
      // The items are views into `v`, which stays alive for the whole loop. For "4=0.2,8=-0.5" the
      // loop appends (4, 0.2) and (8, -0.5) in the order given. A trailing comma leaves an empty
      // item, which is refused for lacking "=".
      for (std::string_view item : SplitCommas(v)) {
        const size_t eq = item.find('=');
        int j = 0;
        double c = 0;
        if (eq == std::string_view::npos || !ParseInt(item.substr(0, eq), j) ||
            !ParseDouble(item.substr(eq + 1), c)) {
          return p.Fail("--zernike: \"" + std::string(item) + "\" is not J=V");
        }
        if (j < 0 || j >= optics::kZernikeTermCount) {
          return p.Fail("--zernike: term " + std::to_string(j) + " is not 0 to 41");
        }
        if (std::fabs(c) > 1000) {
          return p.Fail("--zernike: the value of term " + std::to_string(j) + " is out of range");
        }
        if (!terms.insert(j).second) {
          return p.Fail("--zernike: term " + std::to_string(j) + " is given twice");
        }
        o.zernike.emplace_back(j, c);
      }
    } else if (a == "--star" || a == "--circles") {
      // Either optional being set blocks both options, so this also catches the same one given
      // twice. The value then goes into whichever of the two fields `a` names.
      if (o.star || o.circles) return p.Fail("give only one of --star and --circles");
      double v = 0;
      if (!p.Double(a, -1000, 1000, false, v)) return false;
      (a == "--star" ? o.star : o.circles) = v;
    } else if (a == "--null-spherical") {
      if (!p.First(a)) return false;
      o.nullSpherical = true;
    } else if (IsOption(a)) {
      return p.Fail("unknown option " + a + " for simulate");
    } else if (o.output.empty()) {
      o.output = a;
    } else {
      return p.Fail("simulate writes one picture, not also " + a);
    }
  }
  if (o.output.empty()) return p.Fail("simulate needs an output file (OUT.png)");
  if (!p.CheckPictures(o.pictures, {o.output})) return false;
  return p.CheckMirror(o.mirror);
}

}  // namespace

// Walks all arguments once for the shared options, then hands the rest to the command. The first
// problem met ends the walk, so "bogus --help" reports the unknown command, while "analyze --help"
// shows help without checking the analyze options.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  // Options that belong to every command, wherever they stand; the rest is the command's.
  std::vector<std::string> rest;
  // The command field starts as kHelp, so it cannot tell by itself whether a command word was
  // found.
  bool haveCommand = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      r.line.command = Command::kHelp;
      return r;
    }
    if (a == "--version") {
      r.line.command = Command::kVersion;
      return r;
    }
    if (a == "--no-settings") {
      r.line.settings.builtIn = true;
    } else if (a == "--settings") {
      if (i + 1 >= args.size()) {
        r.error = "--settings needs a file name";
        return r;
      }
      // Steps over the file name so the loop does not read it as a command or option. If
      // --settings is repeated, the last name stands.
      r.line.settings.file = args[++i];
    } else if (!haveCommand && !IsOption(a)) {
      haveCommand = true;
      if (a == "demo") {
        r.line.command = Command::kDemo;
      } else if (a == "mirror") {
        r.line.command = Command::kMirror;
      } else if (a == "analyze") {
        r.line.command = Command::kAnalyze;
      } else if (a == "simulate") {
        r.line.command = Command::kSimulate;
      } else if (a == "tune-fft") {
        r.line.command = Command::kTuneFft;
      } else {
        r.error = "unknown command " + a;
        return r;
      }
    } else if (!haveCommand) {
      // Only the shared options may come before the command word; "--json analyze" ends here.
      r.error = "unknown option " + a;
      return r;
    } else {
      rest.push_back(a);
    }
  }
  if (!haveCommand) {
    r.error = "no command given";
    return r;
  }
  if (r.line.settings.builtIn && !r.line.settings.file.empty()) {
    r.error = "--settings and --no-settings exclude each other";
    return r;
  }

  Parser p(rest);
  switch (r.line.command) {
    case Command::kAnalyze:
      // The returned bool can be ignored: each failing path goes through Fail, and the message is
      // copied from `p.error` after the switch.
      ParseAnalyze(p, r.line.analyze);
      break;
    case Command::kSimulate:
      ParseSimulate(p, r.line.simulate);
      break;
    case Command::kMirror:
      // The parser is used here only to hold the error. mirrorFile may be filled even when an
      // option was refused, so callers must look at the error first.
      if (rest.size() > 1) p.Fail("too many arguments for mirror");
      if (rest.size() == 1 && IsOption(rest[0])) p.Fail("unknown option " + rest[0]);
      if (rest.size() == 1) r.line.mirrorFile = rest[0];
      break;
    default:
      if (!rest.empty()) {
        p.Fail((IsOption(rest[0]) ? "unknown option " : "too many arguments: ") + rest[0]);
      }
      break;
  }
  r.error = p.error;
  return r;
}

}  // namespace qm::cli
