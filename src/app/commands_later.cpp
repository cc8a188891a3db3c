// Fringe editing, the profile graph's options, the star test and the knife-edge tests: their
// operations are not part of the program yet, so their rows are listed without one and stay
// disabled. Their keys, menu items and panel buttons are in place.
#include "app/command_tables.h"

namespace qm::app::tables {
namespace {

Command Key(int id, const char* text, std::vector<std::string> keys) {
  return {.id = id, .text = text, .keys = std::move(keys), .viewKey = true};
}
Command PanelButton(int id, const char* text) {
  return {.id = id, .text = text, .panelControl = true};
}

}  // namespace

std::vector<Command> LaterCommands() {
  return {
      // ---- Menus ------------------------------------------------------------------------
      {.id = cmd::SetOutlierThreshold, .text = "Set Outlier Threshold"},
      {.id = cmd::SimulationSize, .text = "Simulation size"},
      {.id = cmd::RemoveOutlierFringePoints, .text = "Remove Outlier fringe Points"},
      {.id = cmd::RotateFringe180, .text = "Rotate Fringe 180"},
      {.id = cmd::RotateFringe90CW, .text = "Rotate Fringe CW 90"},
      {.id = cmd::RotateFringe90CCW, .text = "Rotate Fringe 90 CCW"},
      {.id = cmd::RotateFringeFiles90CW, .text = "Rotate Fringe Files 90 CW"},
      {.id = cmd::RotateFringeFiles180, .text = "Rotate Fringe Files 180"},
      {.id = cmd::RotateFringeFiles90CCW, .text = "Rotate fringe files 90 CCW"},

      // ---- Fringe keys of the analysis view ---------------------------------------------
      Key(cmd::IncrementFringeOrder, "increment fringe order", {"V"}),
      Key(cmd::DecrementFringeOrder, "decrement fringe order", {"D"}),
      Key(cmd::TraceOrOptimiseFringe, "trace or optimise the current fringe", {"F"}),
      Key(cmd::EraseFringe, "erase the current fringe", {"E"}),
      Key(cmd::InsertFringeBeforeCurrent, "insert a fringe before the current one", {"I"}),
      Key(cmd::MergeWithPreviousFringe, "merge current and previous fringes", {"M"}),
      Key(cmd::OptimiseAllFringes, "optimise all fringes", {"Q"}),
      Key(cmd::TraceOnModelInterferogram, "trace on a model interferogram, then optimise",
          {"P", "Shift+F"}),

      // ---- Fringe panel -----------------------------------------------------------------
      PanelButton(cmd::DeleteAllFringes, "Delete All Fringes"),
      PanelButton(cmd::Fringes, "FRINGES"),
      PanelButton(cmd::DarkFringes, "Dark"),
      PanelButton(cmd::LightFringes, "Light"),
      PanelButton(cmd::BothFringes, "Both"),
      PanelButton(cmd::UndoFringe, "Undo Fringe"),
      PanelButton(cmd::RedoFringe, "Redo Fringe"),
      PanelButton(cmd::DeleteCurrentFringe, "Delete Current Fringe"),
      PanelButton(cmd::SearchForFringes, "Search for Fringes"),
      PanelButton(cmd::CalculateZernikes, "Calculate Zernikes"),

      // ---- Profile options of the surface panel: they wait for the profile graph (the
      // rule of "All" will be the layout's `allEnabled` with the profile display's own) ----
      PanelButton(cmd::ProfileAll, "All"),
      PanelButton(cmd::Profile16, "16"),
      PanelButton(cmd::ClearKnifeProfiles, "clear knife profiles"),

      // ---- Star test, Foucault and Ronchi -----------------------------------------------
      PanelButton(cmd::Foucault, "Foucault"),
      PanelButton(cmd::Ronchi, "Ronchi"),
      PanelButton(cmd::KnifeMask, "Mask"),
      PanelButton(cmd::StarTest, "Star Test\nPSF\nMTF"),
      PanelButton(cmd::Psf3D, "3D PSF"),
      PanelButton(cmd::StarTestApply, "Apply"),
      PanelButton(cmd::StarTestExit, "Exit"),
  };
}

}  // namespace qm::app::tables
