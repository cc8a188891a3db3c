#include "optics/mirror_config.h"

#include <cmath>
#include <vector>

#include "base/binary_archive.h"
#include "base/file_io.h"
#include "base/text_format.h"

namespace qm::optics {
namespace {

constexpr double kMmPerInch = 25.4;
// A configuration file holds a name and a dozen numbers; anything larger is not one.
constexpr size_t kMaxIniBytes = 1 << 20;
// Files longer than this carry the two flip flags after the trace mode.
constexpr size_t kIniBytesWithoutFlips = 84;

}  // namespace

void MirrorConfig::Recompute() {
  fNumber = diameter != 0.0 ? roc / (diameter * 2.0) : 0.0;
  double d = diameter;
  double r = roc;
  if (!unitsMm) {
    d *= kMmPerInch;
    r *= kMmPerInch;
  }
  fringeSpacing = doublePass ? 0.5 : 1.0;
  // A zero radius or wavelength has no meaningful null; keep S finite rather than let an
  // infinity run through every metric.
  const double denominator = 384.0 * r * r * r * wavelengthNm;
  nullPerConic = denominator != 0.0 ? std::pow(d, 4) * 1000000.0 / denominator : 0.0;
  if (traceMode == kLightAndDarkTraced) fringeSpacing /= 2.0;
}

void MirrorConfig::RederiveFringeSpacing() {
  fringeSpacing = doublePass ? 0.5 : 1.0;
  if (traceMode == kLightAndDarkTraced) fringeSpacing /= 2.0;
}

std::string MirrorConfig::RocText() const {
  return CFormat("%6.3lf", roc);
}

std::string MirrorConfig::ToSettingsText() const {
  return CFormat("%lf,%lf,%lf,%lf,%lf,%d %d name=%s>>> %d", diameter, roc, obstruction, conic,
                 wavelengthNm, doublePass ? 1 : 0, artificialNull ? 1 : 0, name.c_str(), traceMode);
}

void MirrorConfig::FromSettingsText(const std::string& text) {
  if (!text.empty()) {
    double d = diameter, r = roc, o = obstruction, k = conic, l = wavelengthNm;
    int pass = doublePass ? 1 : 0, null = artificialNull ? 1 : 0, trace = traceMode;
    int flipLr = flipLeftRight ? 1 : 0, flipV = flipVertical ? 1 : 0;
    std::vector<char> scratch(text.size() + 1, '\0');
    CScan(text.c_str(), "%lf,%lf,%lf,%lf,%lf,%d %d name=%s %d %d %d", &d, &r, &o, &k, &l, &pass,
          &null, scratch.data(), &trace, &flipLr, &flipV);
    diameter = d;
    roc = r;
    obstruction = o;
    conic = k;
    wavelengthNm = l;
    doublePass = pass != 0;
    artificialNull = null != 0;
    traceMode = trace;
    flipLeftRight = flipLr != 0;
    flipVertical = flipV != 0;
    // "%s" stops at the first blank, so take the name again: everything after "name=",
    // cut at ">>>", which is followed by the trace mode. An empty name (">>>" right after
    // "name=") is cut too, or it would grow by ">>> n" at every save.
    const size_t at = text.find("name=");
    if (at != std::string::npos) {
      std::string rest = text.substr(at + 5);
      const size_t marker = rest.find(">>>");
      if (marker != std::string::npos) {
        ScanInt(std::string_view(rest).substr(marker + 3), traceMode);
        rest.resize(marker);
      }
      name = rest;
    }
  }
  Recompute();
}

std::string MirrorConfig::ToIniBytes() const {
  BinaryWriter w;
  w.String(name);
  w.Int32(artificialNull ? 1 : 0);
  w.Double(fringeSpacing);
  w.Double(diameter);
  w.Double(wavelengthNm);
  w.Int32(unitsMm ? 1 : 0);
  w.Double(obstruction);
  w.Double(roc);
  w.Double(conic);
  w.Double(nullPerConic);
  w.Int32(doublePass ? 1 : 0);
  w.Int32(traceMode);
  w.Int32(flipLeftRight ? 1 : 0);
  w.Int32(flipVertical ? 1 : 0);
  return w.bytes();
}

bool MirrorConfig::FromIniBytes(const std::string& bytes, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  MirrorConfig c = *this;
  BinaryReader r(bytes);
  int32_t null = 0, mm = 0, pass = 0, trace = 0;
  double spacing = 0;
  r.String(c.name);
  r.Int32(null);
  r.Double(spacing);
  r.Double(c.diameter);
  r.Double(c.wavelengthNm);
  r.Int32(mm);
  r.Double(c.obstruction);
  r.Double(c.roc);
  r.Double(c.conic);
  r.Double(c.nullPerConic);
  r.Int32(pass);
  r.Int32(trace);
  if (!r.ok()) return fail("the file ends before the configuration is complete");
  if (bytes.size() > kIniBytesWithoutFlips && r.remaining() > 0) {
    // A file of the earlier layout simply ends here; anything in between is damage.
    int32_t lr = 0, v = 0;
    r.Int32(lr);
    r.Int32(v);
    if (!r.ok()) return fail("the file ends inside the flip flags");
    c.flipLeftRight = lr != 0;
    c.flipVertical = v != 0;
  }
  for (double x : {spacing, c.diameter, c.wavelengthNm, c.obstruction, c.roc, c.conic}) {
    if (!std::isfinite(x)) return fail("the file holds a number that is not finite");
  }
  c.artificialNull = null != 0;
  c.unitsMm = mm != 0;
  c.doublePass = pass != 0;
  c.traceMode = trace;
  c.fringeSpacing = spacing;
  // fNumber, S and the spacing are derived values: derive them from what was read.
  c.Recompute();
  *this = c;
  return true;
}

bool MirrorConfig::SaveIniFile(const std::string& path, std::string* error) const {
  std::string why;
  if (WriteFileAtomically(path, ToIniBytes(), &why)) return true;
  if (error) *error = FillIn(kIniWriteFailedMessage, path) + "\n" + why;
  return false;
}

bool MirrorConfig::ReadIniFile(const std::string& path, std::string* error) {
  std::string bytes, why;
  if (!ReadWholeFile(path, kMaxIniBytes, bytes, &why) || !FromIniBytes(bytes, &why)) {
    if (error) *error = FillIn(kInvalidIniMessage, path) + "\n" + why;
    return false;
  }
  return true;
}

bool ReconcileWithFileData(MirrorConfig& config, const std::string& fileName,
                           const MirrorFileData& file,
                           const std::function<bool(const MirrorDataWarning&)>& askReplace) {
  const bool differs = file.wavelengthNm != config.wavelengthNm ||
                       file.diameter != config.diameter || file.roc != config.roc ||
                       file.conic != config.conic || file.fringeSpacing != config.fringeSpacing;
  bool replaced = false;
  if (differs) {
    MirrorDataWarning warning;
    warning.fileColumnTitle = fileName;
    warning.currentValues =
        CFormat("%6.3lf\n%6.3lf\n%6.3lf\n%6.3lf\n%6.3lf\n", config.diameter, config.roc,
                config.conic, config.wavelengthNm, config.fringeSpacing);
    warning.fileValues = CFormat("%6.3lf\n%6.3lf\n%6.3lf\n%6.3lf\n%6.3lf\n", file.diameter,
                                 file.roc, file.conic, file.wavelengthNm, file.fringeSpacing);
    if (askReplace && askReplace(warning)) {
      config.wavelengthNm = file.wavelengthNm;
      config.diameter = file.diameter;
      config.roc = file.roc;
      config.conic = file.conic;
      replaced = true;
    }
  }
  // The spacing itself always follows the pass and tracing settings; only the direction
  // of the fringes comes from the file.
  config.Recompute();
  if (file.fringeSpacing < 0) config.fringeSpacing = -config.fringeSpacing;
  return replaced;
}

}  // namespace qm::optics
