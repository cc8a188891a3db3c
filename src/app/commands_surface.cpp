// The surface panel and the wavefront list: what is displayed and from which source, the
// colour scale, the wavefront smoothing and edge margins, the wavefront transforms.
#include <algorithm>
#include <initializer_list>

#include "app/analysis_session.h"
#include "app/command_tables.h"

namespace qm::app::tables {
namespace {

//! Checked while the display is one of `modes`.
std::function<bool(const S&)> ShownIn(std::initializer_list<DisplayMode> modes) {
  return [modes = std::vector<DisplayMode>(modes)](const S& s) {
    return std::find(modes.begin(), modes.end(), s.displayMode) != modes.end();
  };
}

}  // namespace

std::vector<Command> SurfaceCommands() {
  return {
      // ---- What is shown ----------------------------------------------------------------
      {.id = cmd::Show3D,
       .text = "3D",
       .panelControl = true,
       .needs = kChangesData,
       .run = [](S& s) { s.ShowSurface3D(); },
       .checked = ShownIn({DisplayMode::Surface3D, DisplayMode::Wavefront3D})},
      {.id = cmd::Contour,
       .text = "CONTOUR",
       .panelControl = true,
       .needs = kChangesData,
       .run = [](S& s) { s.ShowContour(); },
       .checked = ShownIn({DisplayMode::Contour})},
      {.id = cmd::Profile,
       .text = "Profile",
       .panelControl = true,
       .needs = kChangesData,
       .run = [](S& s) { s.ShowProfile(); },
       .checked = ShownIn({DisplayMode::Profile})},
      {.id = cmd::Report,
       .text = "Report",
       .panelControl = true,
       .needs = kChangesData,
       .run = [](S& s) { s.ShowReport(); },
       .checked = ShownIn({DisplayMode::Report})},
      {.id = cmd::ZernikeBased,
       .text = "Zernike Based",
       .panelControl = true,
       .needs = kChangesData,
       .run = [](S& s) { s.SetSource(ResultSource::ZernikeSets); },
       .checked = [](const S& s) { return s.panels.zernikeBasedChecked; }},
      {.id = cmd::FftWavefront,
       .text = "FFT WaveFront",
       .panelControl = true,
       .needs = kChangesData,
       .run = [](S& s) { s.SetSource(ResultSource::WavefrontList); },
       .checked = [](const S& s) { return s.panels.fftWavefrontChecked; }},
      {.id = cmd::AllSurfacesAndContours,
       .text = "All  3D/Contours",
       .panelControl = true,
       .needs = kChangesData,
       .run = [](S& s) { s.ToggleAllMaps(); },
       .checked = [](const S& s) { return s.allSurfacesShown; },
       .alsoNeeds = [](const S& s) { return s.panels.allSurfacesEnabled; }},
      {.id = cmd::GreyLimit3D,
       .text = "3D Grey Limit",
       .panelControl = true,
       .run = [](S& s) { s.ToggleGreyLimit(); },
       .checked = [](const S& s) { return s.colourScale.greyLimit(); }},

      // ---- Colour scale -----------------------------------------------------------------
      {.id = cmd::AutoScale,
       .text = "Auto",
       .panelControl = true,
       .run = [](S& s) { s.ClickAutoScale(); },
       .checked = [](const S& s) { return s.colourScale.autoChecked(); }},
      {.id = cmd::ColourScaleSpin,
       .text = "Scale in Waves",
       .panelControl = true,
       .runWith = [](S& s, const ControlInput& in) { s.SpinColourScale(in.value); }},
      {.id = cmd::ScaleOffsetSpin,
       .text = "Scale Offset",
       .panelControl = true,
       .runWith = [](S& s, const ControlInput& in) { s.SpinScaleOffset(in.value); }},
      {.id = cmd::UnitsNm,
       .text = "nm",
       .panelControl = true,
       .run = [](S& s) { s.SetUnitsWaves(false); },
       .checked = [](const S& s) { return !s.colourScale.unitsWaves(); }},
      {.id = cmd::UnitsWaves,
       .text = "waves",
       .panelControl = true,
       .run = [](S& s) { s.SetUnitsWaves(true); },
       .checked = [](const S& s) { return s.colourScale.unitsWaves(); }},
      {.id = cmd::SurfaceMode,
       .text = "Surface",
       .panelControl = true,
       .run = [](S& s) { s.ToggleSurfaceMode(); },
       .checked = [](const S& s) { return s.colourScale.surfaceMode(); },
       .alsoNeeds = [](const S& s) { return s.panels.surfaceEnabled; }},

      // ---- Wavefront smoothing and edge margins -----------------------------------------
      {.id = cmd::ZernikeSmoothing,
       .text = "Zernike Smoothing",
       .panelControl = true,
       .needs = kNeedsWavefront | kChangesData,
       .run = [](S& s) { s.ZernikeSmoothing(); }},
      {.id = cmd::LowPassEdit,
       .text = "Low Pass Filter",
       .panelControl = true,
       .runWith = [](S& s, const ControlInput& in) { s.SetLowPassText(in.text); }},
      {.id = cmd::LowPassSpin,
       .text = "Low Pass Filter step",
       .panelControl = true,
       .runWith = [](S& s, const ControlInput& in) { s.SpinLowPass(in.value); }},
      {.id = cmd::ApplyLowPass,
       .text = "apply",
       .panelControl = true,
       .needs = kChangesData,
       .run = [](S& s) { s.ApplyLowPassFilter(); }},
      {.id = cmd::EdgeOutsideSpin,
       .text = "Ignore Edge Outside",
       .panelControl = true,
       .needs = kChangesData,
       .runWith = [](S& s, const ControlInput& in) { s.SpinEdgeIgnoreOutside(in.value); }},
      {.id = cmd::EdgeCenterSpin,
       .text = "Ignore Edge Center",
       .panelControl = true,
       .needs = kChangesData,
       .runWith = [](S& s, const ControlInput& in) { s.SpinEdgeIgnoreCenter(in.value); }},

      // ---- Wavefront list ---------------------------------------------------------------
      {.id = cmd::WavefrontList,
       .text = "Wave Front list",
       .panelControl = true,
       .needs = kChangesData,
       .runWith = [](S& s, const ControlInput& in) { s.SelectWavefront(in.index); }},
      {.id = cmd::RotateWavefront,
       .text = "Rotate Wavefront",
       .needs = kNeedsWavefront | kChangesData,
       .run = [](S& s) { s.RotateWavefrontFromDialog(); }},
      // Averaging, deleting and multiple selection of wavefronts are not built yet.
      {.id = cmd::AverageWavefronts, .text = "Average", .panelControl = true},
      {.id = cmd::SelectAllWavefronts, .text = "Select All", .panelControl = true},
      {.id = cmd::SelectNoWavefronts, .text = "Select None", .panelControl = true},
      {.id = cmd::DeleteWavefronts, .text = "Delete", .panelControl = true},
      {.id = cmd::NormalizeWavefront, .text = "Normalize Wavefront"},  // no handler
  };
}

}  // namespace qm::app::tables
