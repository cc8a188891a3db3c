// The Zernike-set commands of the session: the list, the live coefficients and the files.
#include <filesystem>

#include "app/analysis_session.h"
#include "base/text_format.h"
#include "optics/zernike_file.h"

namespace qm::app {
namespace {

constexpr const char* kZernikeFilter = "Zernike  Files (*.zrn)";
// FillIn puts the path in place of %s; the callers append the writer's own error text on a second
// line.
constexpr const char* kWriteFailed = "Could not write %s";
constexpr const char* kReplaceQuestion = "%s already exists.\nDo you want to replace it?";

}  // namespace

// The common last step of the commands that change a set or the coefficients. Both marks are set
// before the refresh, so whatever RefreshCurrent runs already sees that the old fit and mesh are
// out of date.
void AnalysisSession::ResultChanged() {
  RefitNeeded = true;
  surface_.MarkMeshStale();
  RefreshCurrent();
}

// Stores the switches of terms 4 and 5 (counted from 0) as 1 or 0, then applies the term switches
// to the list. NormalizeZernikes also ends here, so the busy check runs a second time on that
// path.
void AnalysisSession::ApplyTermChanges() {
  if (RefuseIfBusy()) return;
  settings_.SetInt("Zerns", "xastig", zernikes.surfaceTermEnabled[4] ? 1 : 0);
  settings_.SetInt("Zerns", "yastig", zernikes.surfaceTermEnabled[5] ? 1 : 0);
  optics::ApplyTermChangesToList(zernikes);
  ResultChanged();
}

void AnalysisSession::AddZernikeSet(optics::ZernikeSet set) {
  if (RefuseIfBusy()) return;
  zernikes.sets.AddZernikeSet(std::move(set));
  ResultChanged();
}

void AnalysisSession::SelectZernikeSet(int index) {
  if (RefuseIfBusy()) return;
  zernikes.sets.SelectZernikeSet(index);
  ResultChanged();
}

// An empty list has nothing to step through, so the call ends before any mark is set or the
// display refreshed.
void AnalysisSession::NextZernikeSet() {
  if (RefuseIfBusy() || zernikes.sets.Empty()) return;
  zernikes.sets.NextZernikeSet();
  ResultChanged();
}

void AnalysisSession::PreviousZernikeSet() {
  if (RefuseIfBusy() || zernikes.sets.Empty()) return;
  zernikes.sets.PreviousZernikeSet();
  ResultChanged();
}

void AnalysisSession::RemoveCurrentZernikeSet() {
  if (RefuseIfBusy() || zernikes.sets.Empty()) return;
  zernikes.sets.RemoveCurrentZernikeSet();
  ResultChanged();
}

// The guard looks at the selection, not at the list: with sets loaded but none selected, nothing
// is deleted and no refit is asked for.
void AnalysisSession::DeleteSelectedZernikeSets() {
  if (RefuseIfBusy() || zernikes.sets.Selection().empty()) return;
  zernikes.sets.DeleteSelectedZernikeSets();
  ResultChanged();
}

// Selecting changes no coefficients, so this only refreshes and leaves the refit and mesh marks
// alone, unlike ResultChanged.
void AnalysisSession::SelectAllZernikeSets() {
  if (RefuseIfBusy()) return;
  zernikes.sets.SelectAllZernikeSets();
  RefreshCurrent();
}

void AnalysisSession::SelectNoZernikeSets() {
  if (RefuseIfBusy()) return;
  zernikes.sets.SelectNoZernikeSets();
  RefreshCurrent();
}

// Empties both result lists and drops the displayed wavefront, so nothing on show refers to a
// removed entry. It sets the same marks as ResultChanged but ends with RebuildDisplay, after the
// source has been switched to the Zernike sets and the maps hidden.
void AnalysisSession::ClearAll() {
  if (RefuseIfBusy()) return;
  optics::ClearZernikeSets(zernikes);
  wavefronts.Clear();
  displayedWavefront = {};
  presentation_.UseSource(ResultSource::ZernikeSets);
  pages_.HideAllMaps();
  RefitNeeded = true;
  surface_.MarkMeshStale();
  RebuildDisplay();
}

void AnalysisSession::AverageSelected() {
  if (RefuseIfBusy()) return;
  // False means no average was made; the display and title then stay as they were.
  if (!optics::AverageSelected(zernikes)) return;
  ResultChanged();
  presentation_.SetTitle(optics::kAverageSetName);
}

// Needs at least two sets, the current one and one to take away from it. The names are collected
// in list order because the chosen number is passed on as a position in that list. A cancelled
// choice or a subtraction without a result name leaves the display alone.
void AnalysisSession::SubtractZernikeSet() {
  if (RefuseIfBusy() || zernikes.sets.Size() < 2) return;
  std::vector<std::string> names;
  for (const optics::ZernikeSet& s : zernikes.sets.Sets())
    names.push_back(s.name);
  const std::optional<int> chosen =
      prompter_.AskChoice("Pick a Zernike Set to Subtract from the current set", names);
  if (!chosen) return;
  const std::optional<std::string> name = optics::SubtractZernikeSet(zernikes, *chosen);
  if (!name) return;
  ResultChanged();
  presentation_.SetTitle(*name);
}

// Works from the live coefficients, not from a stored set, and hands the result to AddRotatedSet.
// FlipZernikes follows the same path.
void AnalysisSession::RotateZernikes(double angleDeg) {
  if (RefuseIfBusy()) return;
  optics::AddRotatedSet(zernikes, optics::RotateZernikes(zernikes.live, angleDeg));
  ResultChanged();
}

void AnalysisSession::FlipZernikes(optics::FlipAxis axis) {
  if (RefuseIfBusy()) return;
  optics::AddRotatedSet(zernikes, optics::FlipZernikes(zernikes.live, axis));
  ResultChanged();
}

void AnalysisSession::NormalizeZernikes(double newWavelengthNm, bool alsoChangeConfig) {
  if (RefuseIfBusy()) return;
  // The conversion needs the old wavelength, so it must come before mirror.wavelengthNm is
  // overwritten below. A refused wavelength ends the command with a message and leaves the
  // configuration unchanged.
  if (!optics::NormalizeZernikes(zernikes.live, mirror.wavelengthNm, newWavelengthNm)) {
    prompter_.Message(CFormat("%g is not a valid wavelength.", newWavelengthNm));
    return;
  }
  if (alsoChangeConfig) {
    mirror.wavelengthNm = newWavelengthNm;
    mirror.Recompute();
    // The scale is relative to 550 nm: 550 gives 1, and 632.8 gives about 1.15. It must follow
    // every change of the wavelength made here.
    lambdaScale = mirror.wavelengthNm / 550.0;
  }
  ApplyTermChanges();
}

void AnalysisSession::ReadZernikeFiles() {
  if (RefuseIfBusy()) return;
  FileRequest request;
  request.title = "Read one or more Zernike files. You may select multiple files";
  request.filter = kZernikeFilter;
  request.defaultExtension = "zrn";
  const std::vector<std::string> paths = prompter_.AskOpenFiles(request);
  // A cancelled dialog must not reach the other overload, which zeroes the live coefficients
  // before it looks at the paths.
  if (!paths.empty()) ReadZernikeFiles(paths);
}

// Reads each file into the live coefficients and copies them into a new set named after the path.
// Reading a.zrn and then b.zrn without errors adds two sets and leaves b's coefficients live and
// b's path as the title.
void AnalysisSession::ReadZernikeFiles(const std::vector<std::string>& paths) {
  if (RefuseIfBusy()) return;
  zernikes.live.fill(0.0);
  for (const std::string& path : paths) {
    std::string error;
    // A file that cannot be read adds nothing: a set of left-over numbers under its name
    // would be a wrong result shown as a measurement.
    if (!optics::ReadZernikeFile(path, zernikes.live, &error)) {
      prompter_.Message(FillIn(optics::kCannotReadZernikeFileMessage, path));
      // One unreadable file does not stop the rest; the loop goes on with the next path.
      continue;
    }
    optics::ZernikeSet set;
    set.name = path;
    set.coefficients = zernikes.live;
    zernikes.sets.AddZernikeSet(std::move(set));
    presentation_.SetTitle(path);
  }
  // The marks and the update come once, after the loop, however many files were read.
  RefitNeeded = true;
  surface_.MarkMeshStale();
  TermsChanged();
  presentation_.SelectTab(kSurfaceTab);
}

std::optional<std::string> AnalysisSession::AskZernikeSaveName() {
  FileRequest request;
  request.title = "Save Zernike file";
  request.filter = kZernikeFilter;
  request.defaultExtension = "zrn";
  // Proposes the title without its last extension: "m1.test.zrn" becomes "m1.test", and a title
  // without a dot is used whole.
  const size_t dot = presentation_.title().rfind('.');
  request.proposedName =
      dot == std::string::npos ? presentation_.title() : presentation_.title().substr(0, dot);
  return prompter_.AskSaveFile(request);
}

void AnalysisSession::WriteCoefficients(const std::string& path,
                                        const optics::ZernikeCoefficients& c) {
  std::string error;
  if (!optics::WriteZernikeFile(path, c, &error)) {
    prompter_.Message(FillIn(kWriteFailed, path) + "\n" + error);
  }
}

void AnalysisSession::SaveZernikeFile() {
  if (RefuseIfBusy()) return;
  if (const std::optional<std::string> path = AskZernikeSaveName()) {
    WriteCoefficients(*path, zernikes.live);
  }
}

// Writes the stored last average, not the live coefficients, which may have changed since it was
// made.
void AnalysisSession::SaveAverageZernikes() {
  if (RefuseIfBusy() || !CanSaveAverageZernikes()) return;
  if (const std::optional<std::string> path = AskZernikeSaveName()) {
    WriteCoefficients(*path, zernikes.lastAverage);
  }
}

void AnalysisSession::SaveZernikeStatistics() {
  if (RefuseIfBusy()) return;
  FileRequest request;
  request.title = "Save zernike stats";
  request.filter = "TextFile (*.txt)";
  request.defaultExtension = "txt";
  request.proposedName = "stats";
  const std::optional<std::string> path = prompter_.AskSaveFile(request);
  if (!path) return;
  std::error_code ec;
  // With the error code, exists does not throw; if the check itself fails it returns false, no
  // question is asked, and a write failure is reported below.
  if (std::filesystem::exists(*path, ec) && !prompter_.AskYesNo(FillIn(kReplaceQuestion, *path))) {
    return;
  }
  std::string error;
  if (!optics::WriteZernikeStatistics(*path, zernikes.sets, &error)) {
    prompter_.Message(FillIn(kWriteFailed, *path) + "\n" + error);
  }
}

}  // namespace qm::app
