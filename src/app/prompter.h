// The prompt port: every message box, question, file chooser and dialog the session needs.
//
// The session never opens a window. It asks this interface, which the desktop program
// implements with Qt dialogs, the command line answers from its flags, and the tests
// answer from a script. The defaults here are silent: messages go nowhere, questions get
// their safe answer (No, Cancel) and every chooser or dialog is cancelled.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qm::optics {
class MirrorInfoDialogModel;
class BathAstigDialogModel;
class NullVariationDialogModel;
struct MirrorDataWarning;
class ZernikeTermsDialogModel;
}  // namespace qm::optics

namespace qm::image {
class BrightnessDialogModel;
}  // namespace qm::image

namespace qm::wavefront {
class ZernikeSmoothingDialogModel;
}  // namespace qm::wavefront

namespace qm::fourier {
class UnwrapErrorsDialogModel;
}  // namespace qm::fourier

namespace qm::fringes {
struct CalibrationPattern;
}  // namespace qm::fringes

namespace qm::display {
class HeightDialogModel;
class LightingDialogModel;
class SurfaceSettings;
}  // namespace qm::display

namespace qm::raster {
struct ArgbImage;
}  // namespace qm::raster

namespace qm::app {

//! The answer of a "Rotate" dialog: what to do and the angle in degrees (minus is a
//! clockwise rotation; the flips ignore it).
struct RotateAnswer {
  enum class Choice { kRotate, kFlipHorizontal, kFlipVertical };
  Choice choice = Choice::kRotate;
  double angleDegrees = 0;
};

//! The answer of the "Input wavelength" dialog.
struct WavelengthAnswer {
  double wavelengthNm = 550;
  bool alsoChangeConfig = false;  // "Also change  Mirror Coniguration Wavelength"
};

//! What a modeless dialog calls back into its owner: `changed` after it changed the
//! session's state through its model (the owner redraws), `closed` once when it closes (the
//! owner may then drop the model).
struct ModelessHooks {
  std::function<void()> changed;
  std::function<void()> closed;
};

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
  //! A notice the user reads without answering it (the desktop program's status bar, a
  //! line on the command line): a warning about a result that still stands. Never blocks.
  virtual void Notice(const std::string& /*text*/) {}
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

  // ---- Zernike, picture and Fourier-road dialogs and windows ---------------------------
  //! "Zernike Terms" (or "Enabled Zernike term Nulls"), modeless: shows the dialog bound to
  //! `model` at screen position (400, 0), made on first use and shown again after, and
  //! returns at once. The model belongs to the session and outlives the dialog.
  virtual void ShowTermsDialog(optics::ZernikeTermsDialogModel& /*model*/) {}
  //! "Rotate": rotate or flip, and the angle; nothing when cancelled.
  virtual std::optional<RotateAnswer> AskRotate() { return std::nullopt; }
  //! "Input wavelength", the field starting at `proposedNm`; nothing when cancelled.
  virtual std::optional<WavelengthAnswer> AskWavelength(double /*proposedNm*/) {
    return std::nullopt;
  }
  //! "Threshold Value .1 - 1", the field starting at `proposed`: a value from 0 to 1 (the
  //! dialog refuses anything else), or nothing when cancelled.
  virtual std::optional<double> AskThreshold(double /*proposed*/) { return std::nullopt; }
  //! "Brightness and Contrast", modeless: shows the dialog bound to `model` and returns at
  //! once. The model lives until `hooks.closed` has been called.
  virtual void ShowBrightnessDialog(image::BrightnessDialogModel& /*model*/,
                                    const ModelessHooks& /*hooks*/) {}
  //! "Unwrap Errors", modal, bound to `view` (which picture, scroll positions).
  virtual void ShowUnwrapErrors(fourier::UnwrapErrorsDialogModel& /*view*/) {}
  //! "Tilt Report", modal: a multi-line text that "OK" and "Cancel" only close.
  virtual void ShowTiltReport(const std::string& /*text*/) {}
  //! A picture in a window of its own with `title` as caption, modeless: a stage of the
  //! Fourier road ("inverse fft", the vortex stages). A window with the same title shows
  //! the new picture.
  virtual void ShowPicture(const std::string& /*title*/, const raster::ArgbImage& /*picture*/) {}

  //! Modal dialogs bound to their models; true when the user pressed "OK".
  virtual bool RunMirrorInfo(optics::MirrorInfoDialogModel&) { return false; }
  virtual bool RunBathCalculator(optics::BathAstigDialogModel&) { return false; }
  virtual bool RunNullVariation(optics::NullVariationDialogModel&) { return false; }
  //! "FFT Zernike Smoothing ": the order to smooth with.
  virtual bool RunZernikeSmoothing(wavefront::ZernikeSmoothingDialogModel&) { return false; }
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
