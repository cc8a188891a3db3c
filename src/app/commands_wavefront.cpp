// The wavefront list and its tools: smoothing, edge margins, selection and transforms.
#include "app/analysis_session.h"
#include "app/command_tables.h"

namespace qm::app::tables {

// The low-pass filter works in two stages. The edit field and its step control set the filter
// value and have no flags; "apply" then runs the filter and carries kChangesData. The two edge
// controls have no such second step, so they carry the flag themselves.
std::vector<Command> WavefrontCommands() {
  // Smoothing and rotating also ask for kNeedsWavefront, since they work on a wavefront that is
  // already there. The list row passes in.index, the chosen line, while the step controls pass
  // in.value and the edit field in.text. Rows that have neither run nor runWith still give their
  // id a caption, and "Normalize Wavefront" needs its row because the Transforms menu lists that
  // id. Giving such a row an operation means adding its needs as well, or the busy gate would not
  // cover it.
  return {
      // ---- Wavefront smoothing and edge margins -----------------------------------------
      {.id = cmd::ZernikeSmoothing,
       .text = "Zernike Smoothing",
       .panelControl = true,
       .needs = kNeedsWavefront | kChangesData,
       .run = [](S& s) { s.wavefronts().ZernikeSmoothing(); }},
      {.id = cmd::LowPassEdit,
       .text = "Low Pass Filter",
       .panelControl = true,
       .runWith = [](S& s, const ControlInput& in) { s.wavefronts().SetLowPassText(in.text); }},
      {.id = cmd::LowPassSpin,
       .text = "Low Pass Filter step",
       .panelControl = true,
       .runWith = [](S& s, const ControlInput& in) { s.wavefronts().SpinLowPass(in.value); }},
      {.id = cmd::ApplyLowPass,
       .text = "apply",
       .panelControl = true,
       .needs = kChangesData,
       .run = [](S& s) { s.wavefronts().ApplyLowPassFilter(); }},
      {.id = cmd::EdgeOutsideSpin,
       .text = "Ignore Edge Outside",
       .panelControl = true,
       .needs = kChangesData,
       .runWith = [](S& s,
                     const ControlInput& in) { s.wavefronts().SpinEdgeIgnoreOutside(in.value); }},
      {.id = cmd::EdgeCenterSpin,
       .text = "Ignore Edge Center",
       .panelControl = true,
       .needs = kChangesData,
       .runWith = [](S& s,
                     const ControlInput& in) { s.wavefronts().SpinEdgeIgnoreCenter(in.value); }},

      // ---- Wavefront list ---------------------------------------------------------------
      {.id = cmd::WavefrontList,
       .text = "Wave Front list",
       .panelControl = true,
       .needs = kChangesData,
       .runWith = [](S& s, const ControlInput& in) { s.wavefronts().SelectWavefront(in.index); }},
      {.id = cmd::RotateWavefront,
       .text = "Rotate Wavefront",
       .needs = kNeedsWavefront | kChangesData,
       .run = [](S& s) { s.wavefronts().RotateWavefrontFromDialog(); }},
      // Averaging, deleting and multiple selection of wavefronts are not built yet.
      {.id = cmd::AverageWavefronts, .text = "Average", .panelControl = true},
      {.id = cmd::SelectAllWavefronts, .text = "Select All", .panelControl = true},
      {.id = cmd::SelectNoWavefronts, .text = "Select None", .panelControl = true},
      {.id = cmd::DeleteWavefronts, .text = "Delete", .panelControl = true},
      {.id = cmd::NormalizeWavefront, .text = "Normalize Wavefront"},  // no handler
  };
}

}  // namespace qm::app::tables
