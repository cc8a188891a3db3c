// A prompt port for tests: answers from a script and records everything it was shown.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/prompter.h"
#include "raster/argb_image.h"

namespace qm::app {

class ScriptedPrompter : public Prompter {
 public:
  // What was shown, in order.
  std::vector<std::string> messages;   // message boxes
  std::vector<std::string> notices;    // notices (status-bar texts)
  std::vector<std::string> questions;  // Yes/No and Retry/Cancel texts
  std::vector<FileRequest> fileRequests;

  // Answers, taken from the front; an empty queue gives the silent default.
  std::deque<bool> yesNo;
  std::deque<bool> retryCancel;
  std::deque<std::optional<std::string>> openFiles;
  std::deque<std::vector<std::string>> openFileLists;
  std::deque<std::optional<std::string>> saveFiles;
  std::deque<std::optional<uint32_t>> colours;
  std::vector<uint32_t> colourInitials;  // the colour each chooser started at
  std::deque<std::optional<int>> choices;
  // ---- Zernike, picture and Fourier-road dialogs and windows ---------------------------
  // The terms dialogs shown, in order (the models are the session's).
  std::vector<optics::ZernikeTermsDialogModel*> termsDialogs;
  std::deque<std::optional<RotateAnswer>> rotations;
  std::deque<std::optional<WavelengthAnswer>> wavelengths;
  std::vector<double> wavelengthProposals;
  std::deque<std::optional<double>> thresholds;
  std::vector<double> thresholdProposals;
  // The modeless brightness dialog: called each time it is shown.
  std::function<void(image::BrightnessDialogModel&, const ModelessHooks&)> brightnessDialog;
  int brightnessDialogShown = 0;
  // The modal "Unwrap Errors" dialog: called with its view each time.
  std::function<void(fourier::UnwrapErrorsDialogModel&)> unwrapErrors;
  int unwrapErrorsShown = 0;
  std::vector<std::string> tiltReports;
  std::vector<std::pair<std::string, raster::ArgbImage>> pictures;
  // Dialogs: the function edits the model as a user would and returns true for "OK".
  std::function<bool(optics::MirrorInfoDialogModel&)> mirrorInfo;
  std::function<bool(optics::BathAstigDialogModel&)> bathCalculator;
  std::function<bool(optics::NullVariationDialogModel&)> nullVariation;
  std::function<bool(wavefront::ZernikeSmoothingDialogModel&)> zernikeSmoothing;
  std::function<bool(display::HeightDialogModel&, display::SurfaceSettings&)> heightDialog;
  // The modeless lighting dialog: called each time it is shown; `lightingDialogShown`
  // counts those calls.
  std::function<void(display::LightingDialogModel&)> lightingDialog;
  int lightingDialogShown = 0;
  std::deque<bool> replaceMirrorData;
  std::deque<std::optional<int>> integers;
  std::vector<IntegerRequest> integerRequests;  // every number input, in order
  std::function<bool(fringes::CalibrationPattern&)> calibrationPattern;
  // Called with every Yes/No question before it is answered (for example to press
  // "Cancel" on the progress dialog while a job waits for the answer).
  std::function<void(const std::string&)> onQuestion;

  void Message(const std::string& text) override;
  void Notice(const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  bool AskRetryCancel(const std::string& text) override;
  std::optional<std::string> AskOpenFile(const FileRequest& r) override;
  std::vector<std::string> AskOpenFiles(const FileRequest& r) override;
  std::optional<std::string> AskSaveFile(const FileRequest& r) override;
  std::optional<uint32_t> AskColour(uint32_t initial) override;
  std::optional<int> AskChoice(const std::string& title,
                               const std::vector<std::string>& list) override;
  // Zernike, picture and Fourier-road dialogs and windows.
  void ShowTermsDialog(optics::ZernikeTermsDialogModel& m) override;
  std::optional<RotateAnswer> AskRotate() override;
  std::optional<WavelengthAnswer> AskWavelength(double proposedNm) override;
  std::optional<double> AskThreshold(double proposed) override;
  void ShowBrightnessDialog(image::BrightnessDialogModel& m, const ModelessHooks& hooks) override;
  void ShowUnwrapErrors(fourier::UnwrapErrorsDialogModel& view) override;
  void ShowTiltReport(const std::string& text) override;
  void ShowPicture(const std::string& title, const raster::ArgbImage& picture) override;
  bool RunMirrorInfo(optics::MirrorInfoDialogModel& m) override;
  bool RunBathCalculator(optics::BathAstigDialogModel& m) override;
  bool RunNullVariation(optics::NullVariationDialogModel& m) override;
  bool RunZernikeSmoothing(wavefront::ZernikeSmoothingDialogModel& m) override;
  bool RunHeightDialog(display::HeightDialogModel& m, display::SurfaceSettings& s) override;
  void RunLightingDialog(display::LightingDialogModel& m) override;
  bool AskReplaceMirrorData(const optics::MirrorDataWarning& w) override;
  std::optional<int> AskInteger(const IntegerRequest& r) override;
  bool RunCalibrationPattern(fringes::CalibrationPattern& p) override;
};

}  // namespace qm::app
