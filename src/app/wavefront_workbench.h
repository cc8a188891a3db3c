// The wavefront workbench of the session: the list of wavefronts, the grid fit of the current
// entry, the edge-ignore margins and the low-pass filter, and the displayed (nulled) residual,
// with the commands that read, save, step, rotate, invert and smooth the wavefronts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/display_mode.h"
#include "app/notification.h"
#include "base/progress.h"
#include "optics/zernike_basis.h"
#include "wavefront/grid_fit.h"
#include "wavefront/wavefront_display.h"
#include "wavefront/wavefront_grid.h"
#include "wavefront/wavefront_transforms.h"

namespace qm::app {

class AnalysisSession;

class WavefrontWorkbench {
 public:
  explicit WavefrontWorkbench(AnalysisSession& session);
  WavefrontWorkbench(const WavefrontWorkbench&) = delete;
  WavefrontWorkbench& operator=(const WavefrontWorkbench&) = delete;

  // ---- State ----------------------------------------------------------------------------
  const wavefront::WavefrontList& list() const { return list_; }
  //! The last grid fit, terms 36..38 cleared: what SubtractZernikesFromGrid removes.
  const optics::ZernikeCoefficients& gridFit() const { return gridFit_; }
  //! The last grid fit as it came out (the inversion check reads its term 8).
  const optics::ZernikeCoefficients& rawGridFit() const { return rawGridFit_; }
  //! Pixels: the outline shrunk for term removal and RMS.
  int edgeIgnoreOutside() const { return edgeIgnoreOutside_; }
  //! Pixels: the obstruction enlarged for term removal.
  int edgeIgnoreCenter() const { return edgeIgnoreCenter_; }
  //! (rx - edgeIgnoreOutside) / rx of the current entry.
  double edgeScale() const { return edgeScale_; }
  //! What the displays draw for the current wavefront: the nulled residual.
  const wavefront::WavefrontGrid& displayed() const { return displayed_; }
  //! The "Low Pass Filter" edit (cmd::LowPassEdit) and the position of its spin (cmd::LowPassSpin),
  //! 0 .. 100.
  const std::string& lowPassText() const { return lowPassText_; }
  int lowPassSpinPosition() const { return lowPassSpinPosition_; }
  //! The read-only edits of the "Ignore Edge" spins: "Outside" (cmd::EdgeOutsideEdit) and "Center"
  //! (cmd::EdgeCenterEdit).
  const std::string& edgeIgnoreOutsideText() const { return edgeIgnoreOutsideText_; }
  const std::string& edgeIgnoreCenterText() const { return edgeIgnoreCenterText_; }
  //! The current entry must be fitted again before it is shown.
  bool refitNeeded() const { return refitNeeded_; }

  //! What is removed from a wavefront before it is shown, from the current settings. The
  //! "Center" margin enlarges the current entry's obstruction only when it has one.
  wavefront::TermRemoval CurrentTermRemoval() const;
  //! The cells of the displayed grid its RMS is taken over: the current entry's outline
  //! (reduced by `margin` pixels) without the obstruction DisplayedGridObstruction gives.
  //! Empty outline when there is no current entry.
  struct DisplayedRegion {
    optics::OutlineRecord outline;
    optics::OutlineRecord obstruction;
    int margin = 0;
  };
  DisplayedRegion CurrentDisplayedRegion() const;
  //! The low-pass filter of the edit's text and the image filter mode.
  wavefront::LowPassSetting CurrentLowPass() const;

  // ---- Plain changes (the caller refreshes) ----------------------------------------------
  void RequestRefit() { refitNeeded_ = true; }
  //! Adds `entry` to the list, unfitted, as the current wavefront.
  void AddWavefront(wavefront::LoadedWavefront entry);
  //! Entry `index` takes the grid and outlines of `entry`; its name and list line stay.
  void ReplaceEntryData(std::size_t index, const wavefront::LoadedWavefront& entry);
  //! Makes entry `index` the current wavefront.
  void SetCurrent(int index) { list_.SetCurrent(index); }
  //! Empties the list and the displayed wavefront.
  void Clear();
  //! Fits `entry`, stores its set and adds it to the list as the current wavefront.
  bool AddFittedWavefront(wavefront::LoadedWavefront entry, ProgressSink& progress);

  // ---- Refresh --------------------------------------------------------------------------
  //! Fits the 42 terms to the current entry when a refit is needed. False when the fit
  //! failed (the message was shown and the previous coefficients kept).
  bool FitCurrentWavefront();
  //! Fit (when needed), term removal, low-pass, metrics of the current entry.
  void BuildDisplayedWavefront();

  // ---- Commands -------------------------------------------------------------------------
  //! Adds `entry` as the current wavefront, unfitted, and shows it in `mode` from the
  //! wavefront source: it is fitted on the refresh.
  void ShowWavefront(wavefront::LoadedWavefront entry, DisplayMode mode);
  //! The wavefront list box's caret line: that entry becomes the current wavefront.
  void SelectWavefront(int index);
  //! The wavefront panel's arrows: step the current wavefront with wrap-around.
  void NextWavefront();
  void PreviousWavefront();
  //! "Read FFT WaveFront": asks for the files and reads them on a worker thread.
  void ReadWavefrontFiles();
  //! Reads the given ".wft" files in order on a worker thread (see WaitForJob).
  bool ReadWavefrontFiles(const std::vector<std::string>& paths);
  //! "Save FFT WaveFront": asks for the name and writes the current entry on a worker thread.
  void SaveWavefrontFile();
  bool SaveWavefrontFile(const std::string& path);
  //! "Rotate Wavefront" (cmd::RotateWavefront): rotate or flip the current entry into a new entry,
  //! fitted and stored with its Zernike set. An angle that is not a finite number is refused.
  void TransformWavefront(wavefront::WavefrontTransform transform, double angleDegrees);
  //! "Rotate Wavefront": the "Rotate" dialog, then TransformWavefront on the current entry.
  void RotateWavefrontFromDialog();
  //! "Invert wavefront": the current entry's values change sign; refit; contour display.
  void InvertWavefront();
  //! The low-pass spin: moves its position by `delta` (kept in 0 .. 100) and writes the
  //! position's text into the edit. Takes effect at the next "apply".
  void SpinLowPass(int delta);
  //! Puts the low-pass spin (cmd::LowPassSpin) at `position` (kept in 0 … 100) without writing its
  //! edit: the window's start position, from which the spin's steps go on.
  void SetLowPassSpinPosition(int position);
  //! Text typed into the low-pass edit; takes effect at the next "apply".
  void SetLowPassText(const std::string& text);
  //! "apply" of the low-pass group: refit, recompute and redraw.
  void ApplyLowPassFilter();
  //! "Ignore Edge" spins ("Outside" cmd::EdgeOutsideSpin, "Center" cmd::EdgeCenterSpin): change the
  //! margin, write its edit, ask for a refit and restart the one-second refresh, so a burst of
  //! clicks costs one recomputation. Nothing happens while the wavefront list is empty.
  void SpinEdgeIgnoreOutside(int delta);
  void SpinEdgeIgnoreCenter(int delta);
  //! "Zernike Smoothing": the order from the dialog, computed on a worker thread from the
  //! current entry into a new fitted entry "%s %d Zern smoothed" shown in 3-D.
  void ZernikeSmoothing();

 private:
  bool FitWavefront(const wavefront::LoadedWavefront& entry, optics::ZernikeCoefficients& fit,
                    ProgressSink& progress);
  void ReadWavefrontFilesJob(const std::vector<std::string>& paths, ProgressSink& progress,
                             const std::function<void(Notification)>& post);

  AnalysisSession& session_;
  wavefront::WavefrontList list_;
  optics::ZernikeCoefficients gridFit_{};
  optics::ZernikeCoefficients rawGridFit_{};
  int edgeIgnoreOutside_ = 0;
  int edgeIgnoreCenter_ = 0;
  double edgeScale_ = 1.0;
  wavefront::WavefrontGrid displayed_;
  std::string lowPassText_ = "off";
  int lowPassSpinPosition_ = 100;
  std::string edgeIgnoreOutsideText_;
  std::string edgeIgnoreCenterText_;
  bool refitNeeded_ = false;
};

}  // namespace qm::app
