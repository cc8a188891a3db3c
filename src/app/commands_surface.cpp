// The surface panel: what is displayed and from which source, and the colour scale.
#include <algorithm>
#include <initializer_list>

#include "app/analysis_session.h"
#include "app/command_tables.h"

namespace qm::app::tables {
namespace {

//! Checked while the display is one of `modes`.
std::function<bool(const S&)> ShownIn(std::initializer_list<DisplayMode> modes) {
  // The modes are copied into a vector that the closure owns. An initializer_list merely points at
  // a temporary array, which is gone once the row has been built, so capturing the list itself
  // would leave the check mark reading dead memory.
  return [modes = std::vector<DisplayMode>(modes)](const S& s) {
    // A mode that is not in the list makes find return end(), and the button is unchecked. For
    // "3D" the list is Surface3D and Wavefront3D: in Wavefront3D the second element matches and
    // the button is checked, in Contour nothing matches and it is not. A new display mode leaves
    // all these buttons unchecked until it is added to one of the lists.
    return std::find(modes.begin(), modes.end(), s.presentation().mode()) != modes.end();
  };
}

}  // namespace

// Check marks are computed from the session when asked for, never kept in the rows. The rows that
// choose the display or its source carry kChangesData. The grey limit and the colour scale rows
// don't, so the busy gate does not hold them back.
std::vector<Command> SurfaceCommands() {
  // The two unit buttons share one flag. With unitsWaves() false, "nm" is checked and "waves" is
  // not, and since one test is the negation of the other, exactly one is checked. Each button sets
  // a fixed value, so a second click on "nm" changes nothing in the choice. "Surface" and "3D Grey
  // Limit" are different: their handlers toggle, so each click counts. The spin controls use
  // runWith to pass on in.value.
  return {
      // ---- What is shown ----------------------------------------------------------------
      {.id = cmd::Show3D,
       .text = "3D",
       .panelControl = true,
       .needs = kChangesData,
       .run = [](S& s) { s.presentation().ShowSurface3D(); },
       .checked = ShownIn({DisplayMode::Surface3D, DisplayMode::Wavefront3D})},
      {.id = cmd::Contour,
       .text = "CONTOUR",
       .panelControl = true,
       .needs = kChangesData,
       .run = [](S& s) { s.presentation().ShowContour(); },
       .checked = ShownIn({DisplayMode::Contour})},
      {.id = cmd::Profile,
       .text = "Profile",
       .panelControl = true,
       .needs = kChangesData,
       .run = [](S& s) { s.presentation().ShowProfile(); },
       .checked = ShownIn({DisplayMode::Profile})},
      {.id = cmd::Report,
       .text = "Report",
       .panelControl = true,
       .needs = kChangesData,
       .run = [](S& s) { s.presentation().ShowReport(); },
       .checked = ShownIn({DisplayMode::Report})},
      {.id = cmd::ZernikeBased,
       .text = "Zernike Based",
       .panelControl = true,
       .needs = kChangesData,
       .run = [](S& s) { s.presentation().SetSource(ResultSource::ZernikeSets); },
       .checked = [](const S& s) { return s.presentation().panels().zernikeBasedChecked; }},
      {.id = cmd::FftWavefront,
       .text = "FFT WaveFront",
       .panelControl = true,
       .needs = kChangesData,
       .run = [](S& s) { s.presentation().SetSource(ResultSource::WavefrontList); },
       .checked = [](const S& s) { return s.presentation().panels().fftWavefrontChecked; }},
      {.id = cmd::AllSurfacesAndContours,
       .text = "All  3D/Contours",
       .panelControl = true,
       .needs = kChangesData,
       .run = [](S& s) { s.pages().ToggleAllMaps(); },
       .checked = [](const S& s) { return s.pages().showAllMaps(); },
       .alsoNeeds = [](const S& s) { return s.presentation().panels().allSurfacesEnabled; }},
      {.id = cmd::GreyLimit3D,
       .text = "3D Grey Limit",
       .panelControl = true,
       .run = [](S& s) { s.surface().ToggleGreyLimit(); },
       .checked = [](const S& s) { return s.surface().colourScale().greyLimit(); }},

      // ---- Colour scale -----------------------------------------------------------------
      {.id = cmd::AutoScale,
       .text = "Auto",
       .panelControl = true,
       .run = [](S& s) { s.surface().ClickAutoScale(); },
       .checked = [](const S& s) { return s.surface().colourScale().autoChecked(); }},
      {.id = cmd::ColourScaleSpin,
       .text = "Scale in Waves",
       .panelControl = true,
       .runWith = [](S& s, const ControlInput& in) { s.surface().SpinColourScale(in.value); }},
      {.id = cmd::ScaleOffsetSpin,
       .text = "Scale Offset",
       .panelControl = true,
       .runWith = [](S& s, const ControlInput& in) { s.surface().SpinScaleOffset(in.value); }},
      {.id = cmd::UnitsNm,
       .text = "nm",
       .panelControl = true,
       .run = [](S& s) { s.surface().SetUnitsWaves(false); },
       .checked = [](const S& s) { return !s.surface().colourScale().unitsWaves(); }},
      {.id = cmd::UnitsWaves,
       .text = "waves",
       .panelControl = true,
       .run = [](S& s) { s.surface().SetUnitsWaves(true); },
       .checked = [](const S& s) { return s.surface().colourScale().unitsWaves(); }},
      {.id = cmd::SurfaceMode,
       .text = "Surface",
       .panelControl = true,
       .run = [](S& s) { s.surface().ToggleSurfaceMode(); },
       .checked = [](const S& s) { return s.surface().colourScale().surfaceMode(); },
       .alsoNeeds = [](const S& s) { return s.presentation().panels().surfaceEnabled; }},

  };
}

}  // namespace qm::app::tables
