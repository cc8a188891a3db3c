// The logic of the "Mirror Info" dialog: linked ROC / F-number / diameter edits, the units
// toggle, the derived read-only fields, reading and saving ".ini" files, OK and Cancel.
//
// The model edits a working copy of the configuration; the owner takes `Accept()`'s result
// on "OK" and simply drops the model on "Cancel", so a cancelled dialog changes nothing.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "optics/mirror_config.h"

namespace qm::optics {

class MirrorInfoDialogModel {
 public:
  enum Field { kName, kDiameter, kRoc, kFNumber, kConic, kObstruction, kWavelength, kFieldCount };

  static constexpr const char* kHelpText =
      "When entering English Units, clear the mm check box first.  Units will be converted to "
      "mm on exit or you can check the mm check box before leaving.  On re-entry units will be "
      "displayed as mm.";

  explicit MirrorInfoDialogModel(const MirrorConfig& config);

  //! Called whenever the model rewrites a field's text (the view sets the widget's text).
  //! A view that reports the programmatic change back through UserEdited is ignored once.
  void SetRewriteListener(std::function<void(Field, const std::string&)> listener) {
    onRewrite_ = std::move(listener);
  }

  const std::string& Text(Field f) const { return texts_[f]; }
  //! The user typed `text` into field `f`. Numbers are scanned with "%lf"; a text that does
  //! not scan leaves the value as it was.
  void UserEdited(Field f, const std::string& text);

  bool unitsMm() const { return work_.unitsMm; }
  //! "Units in mm": the state before the click decides the direction of the conversion.
  void ToggleUnits();
  void SetDoublePass(bool on);
  void SetTraceMode(int mode);
  void SetArtificialNull(bool on);

  //! The read-only field beside "Artificial Null": K * S, 4 significant digits.
  std::string NullText() const;
  //! The read-only field "Spacing in waves".
  std::string SpacingText() const;

  //! "Save" / "Read" of the configuration file, on the values now in the dialog. A file
  //! that cannot be read changes nothing; a failed save leaves an older file in place.
  bool SaveIniFile(const std::string& path, std::string* error);
  bool ReadIniFile(const std::string& path, std::string* error);

  //! What the dialog's "Save" and "Read" buttons need from their window: a file chooser
  //! (true for a save dialog; nothing when cancelled) and a message box.
  struct FilePort {
    std::function<std::optional<std::string>(bool save)> chooseFile;
    std::function<void(const std::string&)> message;
  };
  void SetFilePort(FilePort port) { port_ = std::move(port); }
  //! The "Read" button: asks for the file and reads it; a bad file shows its message and
  //! leaves every field as it was. False when cancelled or failed.
  bool ReadButton();
  //! The "Save" button: asks for the name and writes the file; a failure shows its message.
  bool SaveButton();

  //! "OK": the configuration to store, always in millimetres.
  MirrorConfig Accept() const;
  //! The working copy as it stands (units as shown).
  const MirrorConfig& working() const { return work_; }

 private:
  void Rewrite(Field f, const std::string& text);
  void RewriteAll();
  //! "Read" or "Save": asks for the file, then reads or saves it; a failure is shown.
  bool FileButton(bool save);
  void RewriteLengths();

  MirrorConfig work_;
  std::array<std::string, kFieldCount> texts_;
  std::array<bool, kFieldCount> echoGuard_{};
  std::function<void(Field, const std::string&)> onRewrite_;
  FilePort port_;
};

}  // namespace qm::optics
