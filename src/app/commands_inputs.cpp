// The inputs of the window and the view that reach the session without a menu command: the
// tab strip, opening a picture (the File menu's item and the recent files are the window's),
// the mouse on the interferogram and on the spectrum, the view's timers and the terms
// dialogs' "apply". Each changes lists, coefficients or display data, so the busy gate
// covers them as it covers the commands.
#include "app/analysis_session.h"
#include "app/command_tables.h"

namespace qm::app::tables {

std::vector<Command> InputCommands() {
  return {
      {.id = cmd::input::SelectTab,
       .text = "Select tab",
       .input = true,
       .needs = kChangesData,
       .runWith = [](S& s, const ControlInput& in) { s.presentation().SelectTab(in.value); }},
      {.id = cmd::input::OpenPicture,
       .text = "Open Interferogram",
       .input = true,
       .needs = kChangesData,
       .run = [](S& s) { s.interferogram().OpenInterferogram(); }},
      {.id = cmd::input::OpenRecentPicture,
       .text = "Open recent interferogram",
       .input = true,
       .needs = kChangesData,
       .runWith =
           [](S& s, const ControlInput& in) {
             s.interferogram().OpenRecentInterferogram(in.text);
           }},
      {.id = cmd::input::PictureLeftButton,
       .text = "Left button on the interferogram",
       .input = true,
       .needs = kChangesData,
       .runWith = [](S& s,
                     const ControlInput& in) { s.interferogram().LeftButtonDown(in.x, in.y); }},
      {.id = cmd::input::PictureRightButton,
       .text = "Right button on the interferogram",
       .input = true,
       .needs = kChangesData,
       .runWith = [](S& s,
                     const ControlInput& in) { s.interferogram().RightButtonDown(in.x, in.y); }},
      {.id = cmd::input::SpectrumLeftButton,
       .text = "Left button on the spectrum",
       .input = true,
       .needs = kChangesData,
       .runWith = [](S& s,
                     const ControlInput& in) { s.fourier().PlaceSidelobeSelector(in.x, in.y); }},
      {.id = cmd::input::SpectrumRightButton,
       .text = "Right button on the spectrum",
       .input = true,
       .needs = kChangesData,
       .runWith =
           [](S& s, const ControlInput& in) {
             s.fourier().RemoveSidelobeSelectorPoint(in.x, in.y);
           }},
      {.id = cmd::input::Timer,
       .text = "Deferred refresh",
       .input = true,
       .needs = kChangesData,
       .runWith =
           [](S& s, const ControlInput& in) {
             s.RunDeferred(static_cast<DeferredAction>(in.value));
           }},
      {.id = cmd::input::ApplyTerms,
       .text = "Apply the terms",
       .input = true,
       .needs = kChangesData,
       .run = [](S& s) { s.OnApplyTermsMessage(); }},
  };
}

}  // namespace qm::app::tables
