// Zernike sets and the mirror: the Zernikes menu, the mirror parameters, the Zernike
// transforms, the Zernike-list panel and stepping through the surfaces of the source.
#include "app/analysis_session.h"
#include "app/command_tables.h"

namespace qm::app::tables {
namespace {

// Used as the alsoNeeds predicate of the AVERAGE and Delete rows below, which act on the selected
// sets. It asks for the selection at each call and keeps no copy, so the answer follows the list:
// with three sets loaded and none marked it is false, with one marked it is true.
bool SetsSelected(const S& s) {
  return !s.zernikes().sets().Selection().empty();
}

}  // namespace

// Builds the rows by value at each call. The lambdas capture nothing and get the session as their
// argument, so the table holds no session state. Fixed conditions are or-ed together in needs,
// while alsoNeeds carries what has to be counted or looked up: subtracting takes two operands, so
// one loaded set gives false and two give true. Rows that leave needs out, such as the two term
// dialogs, keep the default of Command.
std::vector<Command> ZernikeCommands() {
  // Designated initialisers must follow the order in which Command declares its fields, so a new
  // row has to keep the order seen here: id, text, then prompt or panelControl, needs, run or
  // runWith, and alsoNeeds last. The next arrows of the two list panels have separate ids but run
  // the same step, so a change to one belongs in the other too.
  return {
      {.id = cmd::MirrorTestParameters,
       .text = "Mirror/Test Parameters",
       .needs = kChangesData,
       .run = [](S& s) { s.EditMirrorInfo(); }},
      {.id = cmd::CalculateBathAstig,
       .text = "Calculate Bath Astig",
       .needs = kChangesData,
       .run = [](S& s) { s.BathAstigCalculator(); }},
      {.id = cmd::RotateZernike,
       .text = "Rotate Zernike",
       .needs = kChangesData,
       .run = [](S& s) { s.zernikes().RotateZernikesFromDialog(); }},
      {.id = cmd::NormalizeZernikes,
       .text = "Normalize Zernikes",
       .needs = kChangesData,
       .run = [](S& s) { s.zernikes().NormalizeZernikesFromDialog(); }},
      {.id = cmd::ViewTerms,
       .text = "vew terms",
       .run = [](S& s) { s.zernikes().ShowSurfaceTermsDialog(); }},
      {.id = cmd::WavefrontZernikes,
       .text = "WaveFront Zernikes",
       .prompt = "Select Zernikes to null from the wavefront",
       .run = [](S& s) { s.zernikes().ShowNullTermsDialog(); }},

      // ---- Toolbar ----------------------------------------------------------------------
      {.id = cmd::NextSurface,
       .text = "next",
       .prompt = "Next surface",
       .needs = kChangesData,
       .run = [](S& s) { StepSurface(s, true); },
       .alsoNeeds = CanStepSurfaces},
      {.id = cmd::PreviousSurface,
       .text = "Previous Surface",
       .needs = kChangesData,
       .run = [](S& s) { StepSurface(s, false); },
       .alsoNeeds = CanStepSurfaces},
      // Differencing and removing wavefronts are not available yet, so the toolbar's
      // subtract and remove commands need the Zernike source.
      {.id = cmd::SubtractSet,
       .text = "subtract one zernike\\wavefront set from another",
       .prompt = "Subtract",
       .needs = kNeedsZernikeSource | kChangesData,
       .run = [](S& s) { s.zernikes().SubtractZernikeSet(); },
       .alsoNeeds = [](const S& s) { return s.zernikes().sets().Size() >= 2; }},
      {.id = cmd::RemoveZernikeFile,
       .text = "Remove Zernike file",
       .prompt = "Remove this Zernike file from loaded files",
       .needs = kNeedsZernikeSource | kNeedsZernikeSet | kChangesData,
       .run = [](S& s) { s.zernikes().RemoveCurrentZernikeSet(); }},

      // ---- Zernike-list panel (the arrows step through the list of the source on both
      // list panels; the previous arrow is one control on both) ---------------------------
      {.id = cmd::ZernikeList,
       .text = "Zernike list",
       .panelControl = true,
       .needs = kChangesData,
       .runWith =
           [](S& s, const ControlInput& in) {
             // A list line needs to know which entry was touched and its new state, so this row
             // uses runWith in place of run. Zero deselects the line and another value selects it;
             // the index is passed on as it came.
             s.zernikes().SetZernikeLineSelected(in.index, in.value != 0);
           }},
      {.id = cmd::AverageZernikeSets,
       .text = "AVERAGE",
       .panelControl = true,
       .needs = kChangesData,
       .run = [](S& s) { s.zernikes().AverageSelected(); },
       .alsoNeeds = SetsSelected},
      {.id = cmd::DeleteZernikeSets,
       .text = "Delete",
       .panelControl = true,
       .needs = kChangesData,
       .run = [](S& s) { s.zernikes().DeleteSelectedZernikeSets(); },
       .alsoNeeds = SetsSelected},
      {.id = cmd::SelectAllZernikeSets,
       .text = "Select All",
       .panelControl = true,
       .needs = kChangesData,
       .run = [](S& s) { s.zernikes().SelectAllZernikeSets(); }},
      {.id = cmd::SelectNoZernikeSets,
       .text = "Select None",
       .panelControl = true,
       .needs = kChangesData,
       .run = [](S& s) { s.zernikes().SelectNoZernikeSets(); }},
      {.id = cmd::PreviousListEntry,
       .text = "previous",
       .panelControl = true,
       .needs = kChangesData,
       .run = [](S& s) { StepSurface(s, false); }},
      {.id = cmd::NextZernikeSet,
       .text = "next",
       .panelControl = true,
       .needs = kChangesData,
       .run = [](S& s) { StepSurface(s, true); }},
      {.id = cmd::NextWavefront,
       .text = "next",
       .panelControl = true,
       .needs = kChangesData,
       .run = [](S& s) { StepSurface(s, true); }},
  };
}

}  // namespace qm::app::tables
