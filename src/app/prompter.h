// The prompt port: every message box, question, file chooser and dialog the session needs.
//
// The session never opens a window. It asks this interface, which the desktop program
// implements with Qt dialogs, the command line answers from its flags, and the tests
// answer from a script. The defaults here are silent: messages go nowhere, questions get
// their safe answer (No, Cancel) and every chooser or dialog is cancelled.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qm::optics {
class MirrorInfoDialogModel;
class BathAstigCalculatorModel;
class NullVariationModel;
struct MirrorDataWarning;
}  // namespace qm::optics

namespace qm::fft {
class ZernikeSmoothingDialogModel;
}  // namespace qm::fft

namespace qm::fringes {
struct CalibrationPattern;
}  // namespace qm::fringes

namespace qm::display {
class HeightDialogModel;
class LightingDialogModel;
class SurfaceSettings;
}  // namespace qm::display

namespace qm::app {

//! A file chooser's request: its title, filter ("Zernike  Files (*.zrn)") and proposal.
struct FileRequest {
  std::string title;
  std::string filter;
  std::string defaultExtension;  // without the dot, e.g. "zrn"
  std::string proposedName;
  bool confirmOverwrite = false;  // ask before replacing an existing file (save only)
};

//! A whole-number input: the dialog's title, its text above the field, the value it starts
//! with and the range it accepts.
struct IntegerRequest {
  std::string title;
  std::string text;
  int value = 0;
  int minimum = 0;
  int maximum = 0;
};

class Prompter {
 public:
  virtual ~Prompter() = default;

  //! A message box with "OK".
  virtual void Message(const std::string& /*text*/) {}
  //! A Yes/No question; true for "Yes".
  virtual bool AskYesNo(const std::string& /*text*/) { return false; }
  //! A Retry/Cancel question; true for "Retry".
  virtual bool AskRetryCancel(const std::string& /*text*/) { return false; }

  //! Open one file; nothing when cancelled.
  virtual std::optional<std::string> AskOpenFile(const FileRequest&) { return std::nullopt; }
  //! Open several files, in the order chosen; empty when cancelled.
  virtual std::vector<std::string> AskOpenFiles(const FileRequest&) { return {}; }
  //! Save a file; nothing when cancelled.
  virtual std::optional<std::string> AskSaveFile(const FileRequest&) { return std::nullopt; }

  //! The colour chooser, given and returning an opaque 0xAARRGGBB colour.
  virtual std::optional<uint32_t> AskColour(uint32_t /*initial*/) { return std::nullopt; }
  //! Pick one of `choices` (a drop-down); the index, or nothing when cancelled.
  virtual std::optional<int> AskChoice(const std::string& /*title*/,
                                       const std::vector<std::string>& /*choices*/) {
    return std::nullopt;
  }

  //! Modal dialogs bound to their models; true when the user pressed "OK".
  virtual bool RunMirrorInfo(optics::MirrorInfoDialogModel&) { return false; }
  virtual bool RunBathCalculator(optics::BathAstigCalculatorModel&) { return false; }
  virtual bool RunNullVariation(optics::NullVariationModel&) { return false; }
  //! "FFT Zernike Smoothing ": the order to smooth with.
  virtual bool RunZernikeSmoothing(fft::ZernikeSmoothingDialogModel&) { return false; }
  //! "Height": true for "OK". Its "Save as Default" button writes the fields through
  //! `model.SaveAsDefault(settings)` and shows the message that call returns, if any.
  virtual bool RunHeightDialog(display::HeightDialogModel& /*model*/,
                               display::SurfaceSettings& /*settings*/) {
    return false;
  }
  //! "Graph Properties", modeless: shows the dialog bound to `model` (or brings the open one
  //! to the front) and returns at once. The model lives until the session's
  //! CloseLightingDialog; the dialog calls that when it closes.
  virtual void RunLightingDialog(display::LightingDialogModel& /*model*/) {}
  //! "Warning Different Mirror Data": true for "Replace", false for "Keep".
  virtual bool AskReplaceMirrorData(const optics::MirrorDataWarning&) { return false; }

  // ---- Number and pattern dialogs ---------------------------------------------------------

  //! A whole number within the request's range; nothing when cancelled.
  virtual std::optional<int> AskInteger(const IntegerRequest&) { return std::nullopt; }
  //! "PV error height": edits the calibration pattern (preset with the stored one); true
  //! for "OK".
  virtual bool RunCalibrationPattern(fringes::CalibrationPattern&) { return false; }
};

}  // namespace qm::app
