/*
 * Keeps a working copy of the configuration in step with the texts shown for it. An edit is
 * scanned into the working copy, linked fields are rewritten from it, and the derived values are
 * recomputed last. Field rewrites pass through a single function whose guard keeps the view's echo
 * from being taken for typing. The configuration passed in is copied, so edits leave the caller's
 * own untouched.
 */
#include "optics/mirror_info_dialog_model.h"

#include "base/text_format.h"

namespace qm::optics {
namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kInchPerMm = 0.03937007874015748;

// Lengths are shown with enough digits that toggling the units back and forth returns
// the numbers first entered. The ROC field is the exception: it always shows "%6.3lf", like
// the text the F number writes into it (the value itself keeps its digits until edited).
std::string LengthText(double v) {
  return FormatGeneral(v, 15);
}
std::string RocText(double v) {
  return CFormat("%6.3lf", v);
}

}  // namespace

// No listener can be set yet, so this first rewrite only fills the texts; the view has to fetch
// them through Text.
MirrorInfoDialogModel::MirrorInfoDialogModel(const MirrorConfig& config) : work_(config) {
  work_.Recompute();
  RewriteAll();
}

void MirrorInfoDialogModel::Rewrite(Field f, const std::string& text) {
  texts_[f] = text;
  echoGuard_[f] = true;
  if (onRewrite_) onRewrite_(f, texts_[f]);
  // Cleared even when the view reported nothing back, otherwise the next real edit of this field
  // would be swallowed.
  echoGuard_[f] = false;
}

void MirrorInfoDialogModel::RewriteLengths() {
  Rewrite(kDiameter, LengthText(work_.diameter));
  Rewrite(kRoc, RocText(work_.roc));
  Rewrite(kObstruction, LengthText(work_.obstruction));
  Rewrite(kFNumber, work_.diameter != 0.0 ? CFormat("%6.3lf", work_.fNumber) : "---");
}

void MirrorInfoDialogModel::RewriteAll() {
  Rewrite(kName, work_.name);
  RewriteLengths();
  Rewrite(kConic, FormatGeneral(work_.conic, 15));
  Rewrite(kWavelength, FormatGeneral(work_.wavelengthNm, 15));
}

void MirrorInfoDialogModel::UserEdited(Field f, const std::string& text) {
  if (echoGuard_[f]) {  // our own rewrite coming back from the view
    echoGuard_[f] = false;
    return;
  }
  texts_[f] = text;
  switch (f) {
    case kName:
      work_.name = text;
      return;
    case kRoc:
      ScanDouble(text, work_.roc);
      if (work_.diameter != 0.0) {
        // Only the text is rounded for good: the closing Recompute replaces the scanned value with
        // the full quotient. Radius 1000 and diameter 150 show 3.333, while fNumber ends as
        // 3.3333...
        Rewrite(kFNumber, CFormat("%6.3lf", work_.roc / (2.0 * work_.diameter)));
        ScanDouble(texts_[kFNumber], work_.fNumber);
      }
      break;
    case kFNumber:
      ScanDouble(text, work_.fNumber);
      // A typed F number moves the radius and leaves the diameter alone: 4.7 with diameter 150
      // gives 1410.000. Scanning that text back makes the stored radius equal the three decimals
      // shown.
      Rewrite(kRoc, RocText(2.0 * work_.diameter * work_.fNumber));
      ScanDouble(texts_[kRoc], work_.roc);
      break;
    case kDiameter:
      ScanDouble(text, work_.diameter);
      if (work_.diameter != 0.0) {
        Rewrite(kFNumber, CFormat("%6.3lf", work_.roc / (2.0 * work_.diameter)));
        ScanDouble(texts_[kFNumber], work_.fNumber);
      } else {
        work_.fNumber = 0.0;
        Rewrite(kFNumber, "---");
      }
      break;
    case kConic:
      ScanDouble(text, work_.conic);
      break;
    case kObstruction:
      ScanDouble(text, work_.obstruction);
      break;
    case kWavelength:
      ScanDouble(text, work_.wavelengthNm);
      break;
    case kFieldCount:
      return;
  }
  // Keep the derived read-only fields (null, spacing) current.
  work_.Recompute();
}

void MirrorInfoDialogModel::ToggleUnits() {
  const double factor = work_.unitsMm ? kInchPerMm : kMmPerInch;
  work_.unitsMm = !work_.unitsMm;
  work_.diameter *= factor;
  work_.roc *= factor;
  work_.obstruction *= factor;
  // Has to follow both the flag and the scaling, because Recompute converts inches to millimetres
  // according to unitsMm.
  work_.Recompute();
  RewriteLengths();
}

void MirrorInfoDialogModel::SetDoublePass(bool on) {
  work_.doublePass = on;
  work_.RederiveFringeSpacing();
}

void MirrorInfoDialogModel::SetTraceMode(int mode) {
  work_.traceMode = mode;
  work_.RederiveFringeSpacing();
}

void MirrorInfoDialogModel::SetArtificialNull(bool on) {
  work_.artificialNull = on;
  work_.Recompute();
}

std::string MirrorInfoDialogModel::NullText() const {
  // Shows K * S even while the artificial null is switched off. With D 200, R 2000, 650 nm and K
  // -1 this gives -0.8013.
  return FormatGeneral(work_.conic * work_.nullPerConic, 4);
}

std::string MirrorInfoDialogModel::SpacingText() const {
  return FormatGeneral(work_.fringeSpacing);
}

bool MirrorInfoDialogModel::SaveIniFile(const std::string& path, std::string* error) {
  work_.RederiveFringeSpacing();
  return work_.SaveIniFile(path, error);
}

bool MirrorInfoDialogModel::ReadIniFile(const std::string& path, std::string* error) {
  if (!work_.ReadIniFile(path, error)) return false;
  RewriteAll();
  return true;
}

bool MirrorInfoDialogModel::ReadButton() {
  return FileButton(false);
}

bool MirrorInfoDialogModel::SaveButton() {
  return FileButton(true);
}

bool MirrorInfoDialogModel::FileButton(bool save) {
  // Without a chooser, or when the user cancels, the result is false and no message appears.
  if (!port_.chooseFile) return false;
  const std::optional<std::string> path = port_.chooseFile(save);
  if (!path) return false;
  std::string error;
  if (save ? SaveIniFile(*path, &error) : ReadIniFile(*path, &error)) return true;
  if (port_.message) port_.message(error);
  return false;
}

MirrorConfig MirrorInfoDialogModel::Accept() const {
  MirrorConfig c = work_;
  if (!c.unitsMm) {
    c.diameter *= kMmPerInch;
    c.roc *= kMmPerInch;
    c.obstruction *= kMmPerInch;
    // Must be set before Recompute, which would otherwise multiply the converted lengths by 25.4
    // again.
    c.unitsMm = true;
  }
  c.Recompute();
  return c;
}

}  // namespace qm::optics
