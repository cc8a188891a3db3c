// The prompt port of the desktop program: Qt message boxes, questions, file choosers, the
// colour chooser and the drop-down choice, each modal over the main window.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/prompter.h"

class QDialog;
class QWidget;

namespace qm::ui {

class QtPrompter : public app::Prompter {
 public:
  //! Caption of every message box.
  static constexpr const char* kCaption = "Quellmark";
  //! Asked before a save replaces an existing file (the path in place of %s).
  static constexpr const char* kReplaceFormat = "%s already exists.\nDo you want to replace it?";

  //! `parent` (may be null) owns the dialogs while they are open.
  explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  void Message(const std::string& text) override;
  //! Shown in the main window's status bar (until the next status text); notices in a row
  //! are shown together, so the second warning of a surface does not hide the first.
  void Notice(const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  bool AskRetryCancel(const std::string& text) override;

  std::optional<std::string> AskOpenFile(const app::FileRequest& request) override;
  std::vector<std::string> AskOpenFiles(const app::FileRequest& request) override;
  std::optional<std::string> AskSaveFile(const app::FileRequest& request) override;

  std::optional<uint32_t> AskColour(uint32_t initial) override;
  std::optional<int> AskChoice(const std::string& title,
                               const std::vector<std::string>& choices) override;

  // ---- Dialogs bound to their models (defined in qt_prompter_config.cpp) ---------------

  bool RunMirrorInfo(optics::MirrorInfoDialogModel& model) override;
  bool RunBathCalculator(optics::BathAstigDialogModel& model) override;
  bool RunNullVariation(optics::NullVariationDialogModel& model) override;
  bool RunZernikeSmoothing(wavefront::ZernikeSmoothingDialogModel& model) override;
  bool RunHeightDialog(display::HeightDialogModel& model,
                       display::SurfaceSettings& settings) override;
  //! Shows "Graph Properties" without blocking; a second call on the same model brings the
  //! open dialog to the front. When the dialog closes it calls the handler below.
  void RunLightingDialog(display::LightingDialogModel& model) override;
  bool AskReplaceMirrorData(const optics::MirrorDataWarning& warning) override;
  std::optional<int> AskInteger(const app::IntegerRequest& request) override;
  bool RunCalibrationPattern(fringes::CalibrationPattern& pattern) override;
  //! Called when "Graph Properties" closes (the session's CloseLightingDialog).
  void SetLightingClosedHandler(std::function<void()> handler) {
    lightingClosed_ = std::move(handler);
  }
  //! The open "Graph Properties", or null.
  QDialog* lightingDialog() const { return lighting_.data(); }

  // ---- Helpers of the file choosers (plain functions, tested on their own) -------------

  //! The chooser's filter list for a request's filter: the request's filters (a filter
  //! without a pattern in parentheses is taken as its own pattern) and "All Files (*)".
  static QStringList NameFilters(const std::string& filter);
  //! `path` with ".ext" appended when its file name has no extension and `ext` is given.
  static std::string WithDefaultExtension(const std::string& path, const std::string& ext);
  //! True for the picture filters, which open in the image dialog with its preview.
  static bool IsImageFilter(const std::string& filter);

  // ---- Zernike, picture and Fourier-road dialogs (defined in qt_prompter_dialogs.cpp) ----

  //! Deletes the modeless windows that have no parent window.
  ~QtPrompter() override;
  QtPrompter(const QtPrompter&) = delete;
  QtPrompter& operator=(const QtPrompter&) = delete;

  void ShowTermsDialog(optics::ZernikeTermsDialogModel& model) override;
  std::optional<app::RotateAnswer> AskRotate() override;
  std::optional<app::WavelengthAnswer> AskWavelength(double proposedNm) override;
  std::optional<double> AskThreshold(double proposed) override;
  void ShowBrightnessDialog(image::BrightnessDialogModel& model,
                            const app::ModelessHooks& hooks) override;
  void ShowUnwrapErrors(fourier::UnwrapErrorsDialogModel& view) override;
  void ShowTiltReport(const std::string& text) override;
  void ShowPicture(const std::string& title, const raster::ArgbImage& picture) override;
  //! The open terms dialogs re-read their rows (the session's terms changed).
  void RefreshTermsDialogs();
  //! The modeless windows, or null while none is open.
  QWidget* TermsDialogFor(const optics::ZernikeTermsDialogModel& model) const;
  QWidget* BrightnessWindow() const;
  QWidget* PictureWindow(const std::string& title) const;

 private:
  struct ModelessWindows;
  //! Made on first use.
  ModelessWindows& Modeless();
  ModelessWindows* modeless_ = nullptr;

 private:
  QWidget* parent_;
  QString lastNotice_;  // what the status bar showed after the last notice
  QPointer<QDialog> lighting_;
  const display::LightingDialogModel* lightingModel_ = nullptr;
  std::function<void()> lightingClosed_;
};

}  // namespace qm::ui
