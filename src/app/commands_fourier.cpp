// The Fourier road: the FFT and manual-sidelobe panels, the inverse-FFT check, the tilt
// report, the vortex debug boxes and the simulation panel.
#include "app/analysis_session.h"
#include "app/command_tables.h"

namespace qm::app::tables {
namespace {

using fourier::SidelobeFilterMode;
using fourier::VortexDebugBox;

// Makes the row for one debug check box, so that the seven boxes differ only in id and enumerator.
// Caption, setter and check state all derive from the same box, and thus cannot drift apart within
// a row. The pairing of id with box is made by the caller, and the compiler cannot notice two
// swapped enumerators.
Command VortexBoxRow(int id, VortexDebugBox box) {
  // Both lambdas capture box by value because they live on in the returned row after this call has
  // ended; a reference to the parameter would dangle. The row sets no needs, so it asks for
  // neither a picture nor a spectrum.
  return {.id = id,
          .text = fourier::VortexDebugCaption(box),
          .panelControl = true,
          .runWith =
              [box](S& s, const ControlInput& in) {
                // Any value other than 0 switches the box on: 1 and 2 both give true, and only 0
                // gives false. The new state comes from the control and is not a flip of the
                // stored one, so repeating the same input asks for the same state again.
                s.fourier().SetVortexDebugBox(box, in.value != 0);
              },
          .checked = [box](const S& s) { return s.fourier().VortexDebugBoxChecked(box); }};
}

}  // namespace

// The needs of the rows encode the order of work. Fft asks for a picture and an outline;
// CenterEllipse, SwitchSidelobes, ComputeSidelobeSurface and InverseFft ask for a spectrum.
// ComputeVortexSurface asks for picture and outline but not for a spectrum, so it can run without
// the Fft step. ComputeSidelobeSurface further requires a selector polyline that is not empty. Not
// every row ends in fourier(): inverting goes to wavefronts(), entering and leaving the manual
// panel to presentation(), the two conditioning switches to options(), and the obstruction mask to
// interferogram().
std::vector<Command> FourierCommands() {
  // Rows whose action depends on the control's value, such as SpikeMaskSpin and
  // SmoothOrientationSlider, use runWith and pass on in.value; the others use run, which gets only
  // the session. The two conditioning switches therefore work out their new state themselves: with
  // extendFringes() true, run passes false, and the next call passes true again. Their checked
  // functions read the same option that run writes, so the mark needs no state of its own.
  return {
      // ---- FFT panel --------------------------------------------------------------------
      {.id = cmd::CenterAndResizeImage,
       .text = "Center and Resize image to %dX%d",
       .panelControl = true,
       .needs = kNeedsPicture | kChangesData,
       .run = [](S& s) { s.fourier().CenterAndResize(); },
       .alsoNeeds =
           [](const S& s) {
             // A radius is compared with half the target size, so the command is open only while
             // the outline is wider than the result. With a resize value of 640 the limit is 320:
             // a radiusX of 321 passes, while exactly 320 does not, because the comparison is
             // strict. A radius of 0 fails too, for any resize value that is not negative. Only
             // the horizontal radius counts.
             return s.interferogram().outlines().mirror.outline.radiusX >
                    s.options().resizeValue() / 2;
           }},
      {.id = cmd::Fft,
       .text = "2.    FFT",
       .panelControl = true,
       .needs = kNeedsFftRoad | kNeedsPicture | kNeedsOutline | kChangesData,
       .run = [](S& s) { s.fourier().ComputeSpectrum(); }},
      {.id = cmd::SpikeMaskSpin,
       .text = "Central Spike Mask",
       .panelControl = true,
       .runWith = [](S& s, const ControlInput& in) { s.fourier().StepSpikeMaskRadius(in.value); }},
      {.id = cmd::ComputeVortexSurface,
       .text = "3. Compute Surface",
       .panelControl = true,
       .needs = kNeedsPicture | kNeedsOutline | kChangesData,
       .run = [](S& s) { s.fourier().ComputeVortexSurface(); }},
      {.id = cmd::InvertWavefront,
       .text = "Invert wavefront",
       .panelControl = true,
       .needs = kNeedsWavefront | kChangesData,
       .run = [](S& s) { s.wavefronts().InvertWavefront(); }},
      {.id = cmd::ViewUnwrapErrors,
       .text = "View",
       .panelControl = true,
       .run = [](S& s) { s.fourier().ShowUnwrapErrors(); },
       .alsoNeeds = [](const S& s) { return s.fourier().HasUnwrapErrorPictures(); }},
      {.id = cmd::ManualSidelobeSelection,
       .text = "Switch to Manual Sidelobe Selection",
       .panelControl = true,
       .run = [](S& s) { s.presentation().SwitchToManualSidelobes(); }},
      VortexBoxRow(cmd::VortexIm, VortexDebugBox::kIm),
      VortexBoxRow(cmd::VortexIm2, VortexDebugBox::kIm2),
      VortexBoxRow(cmd::VortexFdom, VortexDebugBox::kFdom),
      VortexBoxRow(cmd::VortexFdom2, VortexDebugBox::kFdom2),
      VortexBoxRow(cmd::VortexOrient, VortexDebugBox::kOrient),
      VortexBoxRow(cmd::VortexFdom3, VortexDebugBox::kFdom3),
      VortexBoxRow(cmd::VortexWrapped, VortexDebugBox::kWrapped),
      // ---- Conditioning of the prepared image (Configuration menu) ----------------------
      {.id = cmd::ExtendFringesPastEdge,
       .text = "Extend fringes past the edge",
       .prompt = "Continue the fringes past the mirror's edge and into the obstruction before "
                 "the FFT, so that the outermost pixels are measured like the inner ones",
       .run = [](S& s) { s.options().SetExtendFringes(!s.options().extendFringes()); },
       .checked = [](const S& s) { return s.options().extendFringes(); }},
      {.id = cmd::NormaliseFringeContrast,
       .text = "Normalise fringe contrast",
       .prompt = "Remove uneven lighting and even out the fringe contrast inside the mirror "
                 "before the FFT",
       .run = [](S& s) { s.options().SetNormaliseContrast(!s.options().normaliseContrast()); },
       .checked = [](const S& s) { return s.options().normaliseContrast(); }},
      {.id = cmd::SmoothOrientationSlider,
       .text = "Smooth Orientation",
       .panelControl = true,
       .runWith = [](S& s, const ControlInput& in) { s.fourier().SetSmoothOrientation(in.value); }},

      // ---- Manual sidelobe panel --------------------------------------------------------
      {.id = cmd::CenterEllipse,
       .text = "Center Ellipse",
       .panelControl = true,
       .needs = kNeedsSpectrum | kChangesData,
       .run = [](S& s) { s.fourier().CenterSidelobe(); }},
      {.id = cmd::SwitchSidelobes,
       .text = "Switch Sidelobes",
       .panelControl = true,
       .needs = kNeedsSpectrum | kChangesData,
       .run = [](S& s) { s.fourier().SwitchSidelobes(); }},
      {.id = cmd::CircleSidelobeFilter,
       .text = "Circle",
       .panelControl = true,
       .run = [](S& s) { s.fourier().SetSidelobeFilterMode(SidelobeFilterMode::kCircle); },
       .checked =
           [](const S& s) { return s.fourier().fft().filterMode == SidelobeFilterMode::kCircle; }},
      {.id = cmd::HalfPlaneSidelobeFilter,
       .text = "Half Plane",
       .panelControl = true,
       .run = [](S& s) { s.fourier().SetSidelobeFilterMode(SidelobeFilterMode::kHalfPlane); },
       .checked =
           [](const S& s) {
             // Circle and Half Plane test the one filterMode field against different values, so
             // they can never both show as checked, and choosing one clears the other without
             // extra code. A further mode would need a row of its own, or neither would be checked
             // while it is set.
             return s.fourier().fft().filterMode == SidelobeFilterMode::kHalfPlane;
           }},
      {.id = cmd::ComputeSidelobeSurface,
       .text = "Compute Surface",
       .panelControl = true,
       .needs = kNeedsFftRoad | kNeedsSpectrum | kChangesData,
       .run = [](S& s) { s.fourier().ComputeSidelobeSurface(); },
       .alsoNeeds =
           [](const S& s) { return !s.fourier().fft().sidelobeSelector.polyline.empty(); }},
      {.id = cmd::LeaveManualSidelobes,
       .text = "X",
       .panelControl = true,
       .run = [](S& s) { s.presentation().LeaveManualSidelobes(); }},

      // ---- Menus ------------------------------------------------------------------------
      {.id = cmd::InverseFft,
       .text = "Inverse FFT",
       .needs = kNeedsSpectrum | kChangesData,
       .run = [](S& s) { s.fourier().ShowInverseFft(); }},
      {.id = cmd::ShowTiltInfo,
       .text = "Show Tilt info",
       .run = [](S& s) { s.fourier().ShowTiltReport(); }},

      // ---- Simulation panel -------------------------------------------------------------
      // The picture the live coefficients would give, checked while it is shown.
      {.id = cmd::SimulatedIgram,
       .text = "Simulated Igram",
       .panelControl = true,
       .needs = kChangesData,
       .run = [](S& s) { s.fourier().ShowSimulatedIgram(); },
       .checked =
           [](const S& s) {
             // The check mark is read from the display mode, not from a flag set by run. It
             // therefore goes out by itself as soon as any other command changes the mode, and
             // nothing has to reset it. SimulationNullSpherical differs: its mark follows its own
             // setting, whatever is on display.
             return s.presentation().mode() == DisplayMode::ArtificialInterferogram;
           }},
      {.id = cmd::SimulationNullSpherical,
       .text = "Null Spherical",
       .panelControl = true,
       .needs = kChangesData,
       .run = [](S& s) { s.fourier().ToggleSimulationNullSpherical(); },
       .checked = [](const S& s) { return s.fourier().simulationNullSpherical(); }},
      {.id = cmd::UseObstructionMask,
       .text = "Obs",
       .panelControl = true,
       .needs = kChangesData,
       .run = [](S& s) { s.interferogram().ToggleObstructionMask(); },
       .checked = [](const S& s) { return s.interferogram().igram().UseObstructionMask(); },
       .alsoNeeds = [](const S& s) { return s.interferogram().igram().HasObstructionMask(); }},
  };
}

}  // namespace qm::app::tables
