// The Zernike-set commands: the list, the live coefficients, the files and the dialogs.
#include "app/zernike_workbench.h"

#include <cmath>
#include <filesystem>
#include <utility>

#include "app/analysis_session.h"
#include "base/text_format.h"
#include "optics/zernike_file.h"

namespace qm::app {
namespace {

constexpr const char* kZernikeFilter = "Zernike  Files (*.zrn)";
constexpr const char* kWriteFailed = "Could not write %s";
// FillIn puts the path in place of %s. The question is asked only by SaveZernikeStatistics.
constexpr const char* kReplaceQuestion = "%s already exists.\nDo you want to replace it?";

constexpr const char* kAngleNotANumber = "The angle is not a number.";
// Only the value offered in the wavelength dialog; NormalizeZernikes takes its old wavelength from
// the mirror configuration, not from here.
constexpr double kProposedWavelengthNm = 550;

}  // namespace

// Each dialog model is given addresses inside state_ and a callback that captures this, so state_
// has to be declared before the two dialogs and the workbench must stay at one address; the
// deleted copy operations keep it there. Both models share state_.live and differ in the flags
// they are bound to.
ZernikeWorkbench::ZernikeWorkbench(AnalysisSession& session)
    : session_(session),
      surfaceTermsDialog_(optics::ZernikeTermsDialogModel::Kind::kSurfaceTerms,
                          &state_.surfaceTermEnabled, &state_.live, [this] { PostApplyTerms(); }),
      nullTermsDialog_(optics::ZernikeTermsDialogModel::Kind::kTermNulls, &state_.nullTermEnabled,
                       &state_.live, [this] { PostApplyTerms(); }) {}

void ZernikeWorkbench::PostApplyTerms() {
  // The message carries no values: whoever handles it finds the flags and coefficients in state_.
  // Queuing it lets the dialog's callback return before the list and the displays are worked over.
  session_.Post({NotifyTarget::kSession, kApplyTermsMessage, 0, 0, {}});
}

void ZernikeWorkbench::Clear() {
  optics::ClearZernikeSets(state_);
}

void ZernikeWorkbench::ApplyTermChanges() {
  // Flags 4 and 5 are the only ones stored in the settings here; the others last no longer than
  // state_. The null flags are not stored either.
  session_.settings().SetInt("Zerns", "xastig", state_.surfaceTermEnabled[4] ? 1 : 0);
  session_.settings().SetInt("Zerns", "yastig", state_.surfaceTermEnabled[5] ? 1 : 0);
  optics::ApplyTermChangesToList(state_);
  session_.ResultChanged();
}

// Unlike StoreSet, which makes the same change to the list, this also announces the result, so
// callers need no refresh of their own.
void ZernikeWorkbench::AddZernikeSet(optics::ZernikeSet set) {
  state_.sets.AddZernikeSet(std::move(set));
  session_.ResultChanged();
}

void ZernikeWorkbench::SelectZernikeSet(int index) {
  state_.sets.SelectZernikeSet(index);
  session_.ResultChanged();
}

void ZernikeWorkbench::NextZernikeSet() {
  // With no sets there is nothing to step to, and returning here also spares the displays a
  // redraw.
  if (state_.sets.Empty()) return;
  state_.sets.NextZernikeSet();
  session_.ResultChanged();
}

void ZernikeWorkbench::PreviousZernikeSet() {
  if (state_.sets.Empty()) return;
  state_.sets.PreviousZernikeSet();
  session_.ResultChanged();
}

void ZernikeWorkbench::RemoveCurrentZernikeSet() {
  if (state_.sets.Empty()) return;
  state_.sets.RemoveCurrentZernikeSet();
  session_.ResultChanged();
}

void ZernikeWorkbench::DeleteSelectedZernikeSets() {
  // Tests the selection and not the list: a filled list with no line selected is left as it is and
  // nothing is redrawn.
  if (state_.sets.Selection().empty()) return;
  state_.sets.DeleteSelectedZernikeSets();
  session_.ResultChanged();
}

void ZernikeWorkbench::SelectAllZernikeSets() {
  state_.sets.SelectAllZernikeSets();
  // Selecting lines alters no coefficient, so a refresh of the current view is enough and
  // ResultChanged is not raised.
  session_.RefreshCurrent();
}

void ZernikeWorkbench::SelectNoZernikeSets() {
  state_.sets.SelectNoZernikeSets();
  session_.RefreshCurrent();
}

void ZernikeWorkbench::AverageSelected() {
  // A false result means that no average was made; the displays and the title then keep showing
  // the previous set.
  if (!optics::AverageSelected(state_)) return;
  session_.ResultChanged();
  session_.presentation().SetTitle(optics::kAverageSetName);
}

void ZernikeWorkbench::SubtractZernikeSet() {
  // One set is the current one and another must be there to take away from it, so fewer than two
  // ends the command without a question.
  if (state_.sets.Size() < 2) return;
  std::vector<std::string> names;
  // The names are gathered in list order and none is left out, because the position the prompter
  // returns is used directly as the index of the set to subtract.
  for (const optics::ZernikeSet& s : state_.sets.Sets())
    names.push_back(s.name);
  const std::optional<int> chosen =
      session_.prompter().AskChoice("Pick a Zernike Set to Subtract from the current set", names);
  if (!chosen) return;
  // The returned name is that of the difference and becomes the title. No name means that nothing
  // was subtracted, so nothing is redrawn.
  const std::optional<std::string> name = optics::SubtractZernikeSet(state_, *chosen);
  if (!name) return;
  session_.ResultChanged();
  session_.presentation().SetTitle(*name);
}

void ZernikeWorkbench::RotateZernikes(double angleDeg) {
  // Works from the live coefficients, and the turned result goes into the list as a set of its
  // own. Two calls with 90 therefore build on each other only if the first result has become live
  // in between.
  optics::AddRotatedSet(state_, optics::RotateZernikes(state_.live, angleDeg));
  session_.ResultChanged();
}

void ZernikeWorkbench::FlipZernikes(optics::FlipAxis axis) {
  optics::AddRotatedSet(state_, optics::FlipZernikes(state_.live, axis));
  session_.ResultChanged();
}

void ZernikeWorkbench::NormalizeZernikes(double newWavelengthNm, bool alsoChangeConfig) {
  // The old wavelength comes from the mirror configuration, so this has to run before SetMirror
  // below; afterwards both wavelengths would be equal and the values would not be rescaled. A
  // refused wavelength leaves the configuration alone.
  if (!optics::NormalizeZernikes(state_.live, session_.mirror().wavelengthNm, newWavelengthNm)) {
    session_.prompter().Message(CFormat("%g is not a valid wavelength.", newWavelengthNm));
    return;
  }
  // Changes a copy and hands it over whole. Recompute comes after the new wavelength is set and
  // before SetMirror, so the session receives a configuration whose derived values already match.
  if (alsoChangeConfig) {
    optics::MirrorConfig mirror = session_.mirror();
    mirror.wavelengthNm = newWavelengthNm;
    mirror.Recompute();
    session_.SetMirror(mirror);
  }
  // The rescaling touched only state_.live; this carries it into the list and redraws.
  ApplyTermChanges();
}

void ZernikeWorkbench::ReadZernikeFiles() {
  FileRequest request;
  request.title = "Read one or more Zernike files. You may select multiple files";
  request.filter = kZernikeFilter;
  request.defaultExtension = "zrn";
  const std::vector<std::string> paths = session_.prompter().AskOpenFiles(request);
  // A cancelled dialog gives an empty list. It must stop here, because the overload below zeroes
  // the live coefficients before it looks at the paths.
  if (!paths.empty()) ReadZernikeFiles(paths);
}

void ZernikeWorkbench::ReadZernikeFiles(const std::vector<std::string>& paths) {
  // Clears values of the earlier set before the first file is read into the same array.
  state_.live.fill(0.0);
  for (const std::string& path : paths) {
    std::string error;
    // A file that cannot be read adds nothing: a set of left-over numbers under its name
    // would be a wrong result shown as a measurement.
    if (!optics::ReadZernikeFile(path, state_.live, &error)) {
      session_.prompter().Message(FillIn(optics::kCannotReadZernikeFileMessage, path));
      continue;
    }
    optics::ZernikeSet set;
    set.name = path;
    // Each set takes its own copy, since the next file is read into the same live array.
    set.coefficients = state_.live;
    state_.sets.AddZernikeSet(std::move(set));
    session_.presentation().SetTitle(path);
  }
  // These run once after the loop, however many files were read, so several files cost one refit
  // request and one mesh update.
  session_.wavefronts().RequestRefit();
  session_.surface().MarkMeshStale();
  session_.TermsChanged();
  session_.presentation().SelectTab(kSurfaceTab);
}

std::optional<std::string> ZernikeWorkbench::AskZernikeSaveName() {
  FileRequest request;
  request.title = "Save Zernike file";
  request.filter = kZernikeFilter;
  request.defaultExtension = "zrn";
  // The name comes from the session and is the same for the live coefficients and for the average,
  // since both commands ask through here.
  request.proposedName = session_.ProposedName();
  return session_.prompter().AskSaveFile(request);
}

void ZernikeWorkbench::WriteCoefficients(const std::string& path,
                                         const optics::ZernikeCoefficients& c) {
  std::string error;
  if (!optics::WriteZernikeFile(path, c, &error)) {
    session_.prompter().Message(FillIn(kWriteFailed, path) + "\n" + error);
  }
}

void ZernikeWorkbench::SaveZernikeFile() {
  if (const std::optional<std::string> path = AskZernikeSaveName()) {
    WriteCoefficients(*path, state_.live);
  }
}

void ZernikeWorkbench::SaveAverageZernikes() {
  // Repeats the test that callers can use to enable the command, so a call without a usable
  // average ends before the dialog opens.
  if (!CanSaveAverageZernikes()) return;
  if (const std::optional<std::string> path = AskZernikeSaveName()) {
    WriteCoefficients(*path, state_.lastAverage);
  }
}

void ZernikeWorkbench::SaveZernikeStatistics() {
  FileRequest request;
  request.title = "Save zernike stats";
  request.filter = "TextFile (*.txt)";
  request.defaultExtension = "txt";
  request.proposedName = "stats";
  const std::optional<std::string> path = session_.prompter().AskSaveFile(request);
  if (!path) return;
  std::error_code ec;
  // The error_code form does not throw. If the path cannot be examined, exists returns false, the
  // question is skipped, and the write itself reports what is wrong.
  if (std::filesystem::exists(*path, ec) &&
      !session_.prompter().AskYesNo(FillIn(kReplaceQuestion, *path))) {
    return;
  }
  std::string error;
  if (!optics::WriteZernikeStatistics(*path, state_.sets, &error)) {
    session_.prompter().Message(FillIn(kWriteFailed, *path) + "\n" + error);
  }
}

void ZernikeWorkbench::SetZernikeLineSelected(int index, bool selected) {
  // Indexes come from a list box that may be out of step with the list, so one outside 0 to Size()
  // - 1 is ignored. No refresh follows, as the box already shows the change.
  if (index < 0 || index >= static_cast<int>(state_.sets.Size())) return;
  state_.sets.SetLineSelected(index, selected);
}

void ZernikeWorkbench::ShowSurfaceTermsDialog() {
  session_.prompter().ShowTermsDialog(surfaceTermsDialog_);
}

void ZernikeWorkbench::ShowNullTermsDialog() {
  session_.prompter().ShowTermsDialog(nullTermsDialog_);
}

void ZernikeWorkbench::RotateZernikesFromDialog() {
  const std::optional<RotateAnswer> answer = session_.prompter().AskRotate();
  if (!answer) return;
  switch (answer->choice) {
    case RotateAnswer::Choice::kRotate:
      // NaN and infinity would spread through the sine and cosine of the rotation into the
      // coefficients, so they stop here. RotateZernikes has no such test of its own.
      if (!std::isfinite(answer->angleDegrees)) {
        session_.prompter().Message(kAngleNotANumber);
        return;
      }
      RotateZernikes(answer->angleDegrees);
      break;
    case RotateAnswer::Choice::kFlipHorizontal:
      FlipZernikes(optics::FlipAxis::kHorizontal);
      break;
    case RotateAnswer::Choice::kFlipVertical:
      FlipZernikes(optics::FlipAxis::kVertical);
      break;
  }
}

void ZernikeWorkbench::NormalizeZernikesFromDialog() {
  const std::optional<WavelengthAnswer> answer =
      session_.prompter().AskWavelength(kProposedWavelengthNm);
  if (!answer) return;
  // The wavelength is not checked here; NormalizeZernikes refuses a bad one with a message.
  NormalizeZernikes(answer->wavelengthNm, answer->alsoChangeConfig);
}

}  // namespace qm::app
