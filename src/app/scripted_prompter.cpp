/*
 * Answers the session's prompts from a script filled in beforehand: questions and choosers take
 * the next entry of a queue, while dialogs with a model run a callback that plays the user. Texts,
 * requests and proposed values are recorded for a test to check afterwards. An empty queue or an
 * unset callback gives the same refusal as the base class: false, nothing or an empty list.
 */
#include "app/scripted_prompter.h"

#include "optics/mirror_config.h"

namespace qm::app {
namespace {

// Each entry answers one call, oldest first: with true and false queued, the calls give true,
// false, then the fallback. Both parameters must agree on T, so a queue of optionals can hold an
// empty entry that scripts a cancel between two answers.
template <typename T>
T Take(std::deque<T>& queue, T fallback) {
  if (queue.empty()) return fallback;
  T v = std::move(queue.front());
  queue.pop_front();
  return v;
}

}  // namespace

void ScriptedPrompter::Message(const std::string& text) {
  messages.push_back(text);
}

void ScriptedPrompter::Notice(const std::string& text) {
  notices.push_back(text);
}

bool ScriptedPrompter::AskYesNo(const std::string& text) {
  questions.push_back(text);
  // Runs before the answer is taken, so the callback can still queue the reply to this very
  // question.
  if (onQuestion) onQuestion(text);
  return Take(yesNo, false);
}

bool ScriptedPrompter::AskRetryCancel(const std::string& text) {
  questions.push_back(text);
  return Take(retryCancel, false);
}

std::optional<std::string> ScriptedPrompter::AskOpenFile(const FileRequest& r) {
  // The three file choosers share this record, which keeps their order, but each takes its answers
  // from its own queue.
  fileRequests.push_back(r);
  return Take(openFiles, std::optional<std::string>{});
}

std::vector<std::string> ScriptedPrompter::AskOpenFiles(const FileRequest& r) {
  fileRequests.push_back(r);
  return Take(openFileLists, std::vector<std::string>{});
}

std::optional<std::string> ScriptedPrompter::AskSaveFile(const FileRequest& r) {
  fileRequests.push_back(r);
  return Take(saveFiles, std::optional<std::string>{});
}

std::optional<uint32_t> ScriptedPrompter::AskColour(uint32_t initial) {
  colourInitials.push_back(initial);
  return Take(colours, std::optional<uint32_t>{});
}

std::optional<int> ScriptedPrompter::AskChoice(const std::string& title,
                                               const std::vector<std::string>&) {
  questions.push_back(title);
  // The index is returned as scripted, without a check against the choices offered.
  return Take(choices, std::optional<int>{});
}

// ---- Zernike, picture and Fourier-road dialogs and windows -----------------------------

void ScriptedPrompter::ShowTermsDialog(optics::ZernikeTermsDialogModel& m) {
  // Keeps the model's address, so the entry is usable only while the model lives; showing it again
  // adds another entry.
  termsDialogs.push_back(&m);
}

std::optional<RotateAnswer> ScriptedPrompter::AskRotate() {
  return Take(rotations, std::optional<RotateAnswer>());
}

std::optional<WavelengthAnswer> ScriptedPrompter::AskWavelength(double proposedNm) {
  wavelengthProposals.push_back(proposedNm);
  return Take(wavelengths, std::optional<WavelengthAnswer>());
}

std::optional<double> ScriptedPrompter::AskThreshold(double proposed) {
  thresholdProposals.push_back(proposed);
  return Take(thresholds, std::optional<double>());
}

void ScriptedPrompter::ShowBrightnessDialog(image::BrightnessDialogModel& m,
                                            const ModelessHooks& hooks) {
  // Counted even when no callback is set. Calling hooks.closed is left to the callback.
  ++brightnessDialogShown;
  if (brightnessDialog) brightnessDialog(m, hooks);
}

void ScriptedPrompter::ShowUnwrapErrors(fourier::UnwrapErrorsDialogModel& view) {
  ++unwrapErrorsShown;
  if (unwrapErrors) unwrapErrors(view);
}

void ScriptedPrompter::ShowTiltReport(const std::string& text) {
  tiltReports.push_back(text);
}

void ScriptedPrompter::ShowPicture(const std::string& title, const raster::ArgbImage& picture) {
  // A repeated title adds another entry, so the successive stages can all be checked.
  pictures.emplace_back(title, picture);
}

bool ScriptedPrompter::RunMirrorInfo(optics::MirrorInfoDialogModel& m) {
  return mirrorInfo ? mirrorInfo(m) : false;
}

bool ScriptedPrompter::RunBathCalculator(optics::BathAstigDialogModel& m) {
  return bathCalculator ? bathCalculator(m) : false;
}

bool ScriptedPrompter::RunNullVariation(optics::NullVariationDialogModel& m) {
  return nullVariation ? nullVariation(m) : false;
}

bool ScriptedPrompter::RunZernikeSmoothing(wavefront::ZernikeSmoothingDialogModel& m) {
  return zernikeSmoothing ? zernikeSmoothing(m) : false;
}

bool ScriptedPrompter::RunHeightDialog(display::HeightDialogModel& m, display::SurfaceSettings& s) {
  return heightDialog ? heightDialog(m, s) : false;
}

void ScriptedPrompter::RunLightingDialog(display::LightingDialogModel& m) {
  ++lightingDialogShown;
  if (lightingDialog) lightingDialog(m);
}

bool ScriptedPrompter::AskReplaceMirrorData(const optics::MirrorDataWarning& w) {
  questions.push_back(w.text);
  return Take(replaceMirrorData, false);
}

std::optional<int> ScriptedPrompter::AskInteger(const IntegerRequest& r) {
  integerRequests.push_back(r);
  return Take(integers, std::optional<int>{});
}

// The callback edits the caller's pattern in place and returns true for "OK".
bool ScriptedPrompter::RunCalibrationPattern(fringes::CalibrationPattern& p) {
  return calibrationPattern ? calibrationPattern(p) : false;
}

}  // namespace qm::app
