// The display commands: each sets the display mode and the panels, then asks the session to
// refresh what the new display needs.
#include "app/presentation.h"

#include "app/analysis_session.h"

namespace qm::app {

bool Presentation::WavefrontSourceWithEntries() const {
  return source_ == ResultSource::WavefrontList && session_.HasWavefronts();
}

void Presentation::ShowPanelSet(PanelSet set, bool wavefrontSource) {
  panels_.ShowPanelSet(set, mode_, wavefrontSource);
}

void Presentation::CheckSourceButtons(ResultSource source) {
  panels_.zernikeBasedChecked = source == ResultSource::ZernikeSets;
  panels_.fftWavefrontChecked = source == ResultSource::WavefrontList;
}

bool Presentation::CanToggleStatistics() const {
  return session_.zernikes().sets().Size() >= 2;
}

void Presentation::UpdateTitle() {
  SetTitle(currentItemName_ + " " + statusSuffix_);
}

void Presentation::SetTitle(const std::string& title) {
  // The title is stored before the view is told, so title() already returns the new text during
  // the callback.
  title_ = title;
  session_.view().TitleChanged(title_);
}

void Presentation::InitialUpdate() {
  if (!mirrorNameShown_) {
    mirrorNameShown_ = true;
    SetTitle(session_.mirror().name);
  }
}

// mode_ is settled before the panel set, which takes it as an argument. The group flags are
// written after it, because the surface set has a group rule of its own and the values here must
// hold. The "Color Scale" title undoes the "Vertical Scale" that ShowProfile leaves.
void Presentation::ShowSurface3D() {
  panels_.colourScaleGroupTitle = "Color Scale";
  interferogramShown_ = false;
  if (source_ == ResultSource::WavefrontList) {
    mode_ = DisplayMode::Wavefront3D;
  } else {
    mode_ = DisplayMode::Surface3D;
    session_.surface().MarkMeshStale();
  }
  panels_.ShowPanelSet(PanelSet::kSurface, mode_, WavefrontSourceWithEntries());
  panels_.colourScaleGroupShown = true;
  panels_.scaleOffsetGroupShown = false;
  panels_.defocusGroupShown = true;
  panels_.allSurfacesEnabled = false;
  session_.RefreshCurrent();
}

// The caller sets mode_ first, because it is passed on to the panel set. The enable flags undo
// what other displays leave behind: ShowProfile turns allEnabled on and ShowSurface3D turns
// allSurfacesEnabled off.
void Presentation::ContourPanelSetup() {
  panels_.ShowPanelSet(PanelSet::kSurface, mode_, WavefrontSourceWithEntries());
  panels_.colourScaleGroupShown = true;
  panels_.colourScaleGroupTitle = "Color Scale";
  panels_.scaleOffsetGroupShown = false;
  panels_.allEnabled = false;
  panels_.surfaceEnabled = true;
  panels_.allSurfacesEnabled = true;
}

void Presentation::ShowContour() {
  mode_ = DisplayMode::Contour;
  ContourPanelSetup();
  session_.Redraw();
}

void Presentation::ShowProfile() {
  mode_ = DisplayMode::Profile;
  panels_.ShowPanelSet(PanelSet::kSurface, mode_, WavefrontSourceWithEntries());
  panels_.colourScaleGroupShown = true;
  panels_.colourScaleGroupTitle = "Vertical Scale";
  panels_.defocusGroupShown = true;
  panels_.scaleOffsetGroupShown = true;
  panels_.allEnabled = true;
  interferogramShown_ = false;
  session_.Redraw();
}

void Presentation::ShowReport() {
  mode_ = DisplayMode::Report;
  ContourPanelSetup();
  session_.surface().MarkMeshStale();
  if (WavefrontSourceWithEntries()) {
    session_.RebuildWavefrontDisplay();
  } else {
    session_.RebuildDisplay();
  }
  // Set again so that the report is the mode on return, even if the rebuild chose another.
  mode_ = DisplayMode::Report;
}

void Presentation::ShowIgramOr3DSurface() {
  if (interferogramShown_) {
    mode_ = DisplayMode::InterferogramView;
    panels_.ShowPanelSet(PanelSet::kOutline, mode_, false);
  }
  session_.Redraw();
}

// source_ changes first, since ShowSurface3D and the panel rules read it. Modes the switch does
// not list, such as PictureView, take the new source and check marks, but the switch neither
// changes their panels nor redraws.
void Presentation::SetSource(ResultSource s) {
  source_ = s;
  const bool zernike = s == ResultSource::ZernikeSets;
  panels_.zernikeBasedChecked = zernike;
  panels_.fftWavefrontChecked = !zernike;
  if (zernike) {
    session_.wavefronts().RequestRefit();
    session_.surface().MarkMeshStale();
    session_.ComputeMetrics();
  }
  // "3D" for the Zernike model; the wavefront's own display for the wavefront list.
  auto show3D = [&] {
    if (zernike) {
      ShowSurface3D();
    } else {
      session_.RebuildWavefrontDisplay();
    }
  };
  switch (mode_) {
    case DisplayMode::Surface3D:
    case DisplayMode::Wavefront3D:
      show3D();
      if (!zernike) panels_.smoothingGroupShown = true;
      break;
    case DisplayMode::Contour:
      ContourPanelSetup();
      session_.Redraw();
      break;
    case DisplayMode::Profile:
      ShowProfile();
      break;
    case DisplayMode::Report:
      ContourPanelSetup();
      // With the Zernike source this ends in ShowSurface3D, which leaves mode_ at Surface3D, so
      // the report mode has to be put back afterwards.
      show3D();
      mode_ = DisplayMode::Report;
      break;
    default:
      break;
  }
}

// An index outside the tab range changes nothing. A valid one first stops the magnifier preview
// and area entry, whatever tab was active; the interferogram tab then starts the preview again.
void Presentation::SelectTab(int index) {
  if (index < kSurfaceTab || index > kWavefrontListTab) return;
  magnifierPreviewRunning_ = false;
  // Area points are entered only beside the excluded-areas panel.
  session_.interferogram().SetAreaMode(false);
  activeTab_ = index;
  switch (index) {
    case kSurfaceTab:
      // Contour and profile survive a return to this tab; any other mode becomes Surface3D.
      // ShowSurface3D then corrects that for the wavefront list: coming from PictureView with that
      // source, mode_ goes to Surface3D and then Wavefront3D.
      if (mode_ != DisplayMode::Contour && mode_ != DisplayMode::Profile) {
        mode_ = DisplayMode::Surface3D;
      }
      session_.surface().MarkMeshStale();
      interferogramShown_ = false;
      fftAnalysisActive_ = false;
      panels_.ShowPanelSet(PanelSet::kSurface, mode_, WavefrontSourceWithEntries());
      if (mode_ == DisplayMode::Surface3D) {
        ShowSurface3D();
      } else {
        session_.RefreshCurrent();
      }
      break;
    case kInterferogramTab:
      mode_ = DisplayMode::InterferogramTab;
      magnifierPreviewRunning_ = true;
      // Opening is tried once when nothing is loaded. If there is still no interferogram, the tab
      // stays selected with its mode set and the preview running, while the panels and
      // interferogramShown_ keep their earlier values.
      if (!session_.interferogram().HasInterferogram() &&
          !session_.interferogram().OpenInterferogram())
        return;
      if (!session_.interferogram().HasInterferogram()) return;
      interferogramShown_ = true;
      // Fits the picture's height to the view: a client height of 600 and an image height of 1200
      // give a zoom of 0.5. The test keeps a zero height out of the divisor.
      if (session_.interferogram().igram().WorkingImage().height > 0) {
        session_.interferogram().SetZoom(static_cast<double>(clientHeight_) /
                                         session_.interferogram().igram().WorkingImage().height);
      }
      panels_.ShowPanelSet(PanelSet::kOutline, mode_, false);
      // interferogramShown_ is true by now, so this moves mode_ on from InterferogramTab to
      // InterferogramView and redraws.
      ShowIgramOr3DSurface();
      break;
    case kFftAnalysisTab:
      if (!session_.interferogram().HasInterferogram())
        session_.interferogram().OpenInterferogram();
      // Stays set while other tabs are selected; only the surface tab clears it.
      fftAnalysisActive_ = true;
      interferogramShown_ = true;
      panels_.ShowPanelSet(PanelSet::kFft, mode_, false);
      break;
    case kSimulationsTab:
      interferogramShown_ = true;
      mode_ = DisplayMode::PictureView;
      panels_.ShowPanelSet(PanelSet::kSimulation, mode_, false);
      session_.interferogram().EnsurePicture();
      session_.Redraw();
      break;
    case kZernikeListTab:
      interferogramShown_ = false;
      panels_.ShowPanelSet(PanelSet::kZernikeList, mode_, false);
      source_ = ResultSource::ZernikeSets;
      mode_ = DisplayMode::Surface3D;
      session_.RefreshCurrent();
      break;
    case kWavefrontListTab:
      interferogramShown_ = false;
      source_ = ResultSource::WavefrontList;
      mode_ = DisplayMode::Wavefront3D;
      panels_.ShowPanelSet(PanelSet::kWavefrontList, mode_, session_.HasWavefronts());
      session_.RefreshCurrent();
      break;
  }
}

// The mode is saved before it is overwritten: from Contour, switching on gives InterferogramView
// and switching off gives Contour again.
void Presentation::ToggleStatistics() {
  if (!statisticsShown_) {
    modeBeforeStatistics_ = mode_;
    mode_ = DisplayMode::InterferogramView;
    statisticsShown_ = true;
  } else {
    statisticsShown_ = false;
    mode_ = modeBeforeStatistics_;
  }
  session_.Redraw();
}

void Presentation::ShowExcludedAreas() {
  magnifierPreviewRunning_ = false;
  panels_.ShowPanelSet(PanelSet::kExcludedAreas, mode_, false);
  session_.interferogram().SetAreaMode(true);
  // Without an interferogram the display mode stays as it was, and the redraw runs in that mode.
  if (session_.interferogram().HasInterferogram()) {
    interferogramShown_ = true;
    mode_ = DisplayMode::InterferogramView;
  }
  session_.Redraw();
}

void Presentation::SetClientSize(int width, int height) {
  clientWidth_ = width;
  clientHeight_ = height;
}

}  // namespace qm::app
