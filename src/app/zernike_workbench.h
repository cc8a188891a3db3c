// The Zernike workbench of the session: the live coefficients, the list of Zernike sets, the
// term flags of the surface and of the nulls, and the commands on them (list, average,
// subtract, rotate, normalise, .zrn files, the terms dialogs).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "optics/zernike_state.h"
#include "optics/zernike_terms_dialog_model.h"

namespace qm::app {

class AnalysisSession;

class ZernikeWorkbench {
 public:
  explicit ZernikeWorkbench(AnalysisSession& session);
  ZernikeWorkbench(const ZernikeWorkbench&) = delete;
  ZernikeWorkbench& operator=(const ZernikeWorkbench&) = delete;

  // ---- State ----------------------------------------------------------------------------
  const optics::ZernikeState& state() const { return state_; }
  //! The coefficients every display shows, test waves.
  const optics::ZernikeCoefficients& live() const { return state_.live; }
  const optics::ZernikeSetList& sets() const { return state_.sets; }
  //! The terms the surface displays keep.
  const optics::ZernikeTermFlags& surfaceTermEnabled() const { return state_.surfaceTermEnabled; }
  //! The terms nulled from a wavefront.
  const optics::ZernikeTermFlags& nullTermEnabled() const { return state_.nullTermEnabled; }
  //! The coefficients of the last "Average" (all zero before one).
  const optics::ZernikeCoefficients& lastAverage() const { return state_.lastAverage; }
  //! "vew terms": the surface flags with the live values.
  optics::ZernikeTermsDialogModel& surfaceTermsDialog() { return surfaceTermsDialog_; }
  //! "WaveFront Zernikes": the terms nulled from a wavefront.
  optics::ZernikeTermsDialogModel& nullTermsDialog() { return nullTermsDialog_; }

  // ---- Plain changes (the caller refreshes) ----------------------------------------------
  void SetLive(const optics::ZernikeCoefficients& c) { state_.live = c; }
  void SetSurfaceTerms(const optics::ZernikeTermFlags& flags) { state_.surfaceTermEnabled = flags; }
  void SetSurfaceTermEnabled(int term, bool on) { state_.surfaceTermEnabled.at(term) = on; }
  //! Adds `set` to the list as the current set.
  void StoreSet(optics::ZernikeSet set) { state_.sets.AddZernikeSet(std::move(set)); }
  //! Empties the list; the live coefficients become 0, the flags and the last average stay.
  void Clear();

  // ---- Commands -------------------------------------------------------------------------
  //! Stores the astigmatism flags, makes the live coefficients the current set again and
  //! redraws (the terms dialogs' "apply").
  void ApplyTermChanges();
  void AddZernikeSet(optics::ZernikeSet set);
  void SelectZernikeSet(int index);
  void NextZernikeSet();
  void PreviousZernikeSet();
  void RemoveCurrentZernikeSet();
  void DeleteSelectedZernikeSets();
  void SelectAllZernikeSets();
  void SelectNoZernikeSets();
  //! A line of the Zernike list box was selected or deselected.
  void SetZernikeLineSelected(int index, bool selected);
  void AverageSelected();
  //! "subtract one zernike\wavefront set from another": the set is chosen by the prompter.
  void SubtractZernikeSet();
  void RotateZernikes(double angleDeg);
  void FlipZernikes(optics::FlipAxis axis);
  void NormalizeZernikes(double newWavelengthNm, bool alsoChangeConfig);
  //! "Read Zernike file/s": asks for the files.
  void ReadZernikeFiles();
  //! Reads the given files in order, as the command does after its dialog.
  void ReadZernikeFiles(const std::vector<std::string>& paths);
  //! "Save Zernike file": asks for the name and writes the live coefficients.
  void SaveZernikeFile();
  //! "Save average Zernikes".
  void SaveAverageZernikes();
  bool CanSaveAverageZernikes() const { return state_.lastAverage[0] != 0.0; }
  //! "Save zernike stats".
  void SaveZernikeStatistics();

  // ---- Dialogs --------------------------------------------------------------------------
  //! "vew terms": the terms dialog bound to surfaceTermEnabled, modeless.
  void ShowSurfaceTermsDialog();
  //! "WaveFront Zernikes": the terms dialog bound to nullTermEnabled, modeless.
  void ShowNullTermsDialog();
  //! "Rotate Zernike": the "Rotate" dialog, then RotateZernikes or FlipZernikes. An angle
  //! that is not a finite number is refused with a message.
  void RotateZernikesFromDialog();
  //! "Normalize Zernikes": the "Input wavelength" dialog (550 nm proposed), then
  //! NormalizeZernikes.
  void NormalizeZernikesFromDialog();

 private:
  std::optional<std::string> AskZernikeSaveName();
  void WriteCoefficients(const std::string& path, const optics::ZernikeCoefficients& c);
  //! The terms dialogs' "apply": handled by the session when its queue is drained.
  void PostApplyTerms();

  AnalysisSession& session_;
  optics::ZernikeState state_;
  optics::ZernikeTermsDialogModel surfaceTermsDialog_;
  optics::ZernikeTermsDialogModel nullTermsDialog_;
};

}  // namespace qm::app
