// The catalogue's tables, one per concern, and the few rules several tables share. Each
// table is a list of rows (app/command_catalogue.h); the catalogue joins them, fills in the
// default prompts and tooltips, and checks every row's requirements in one place.
#pragma once

#include <vector>

#include "app/command_catalogue.h"

namespace qm::app::tables {

using S = AnalysisSession;

// File and Edit menus, Help and the window's own commands.
std::vector<Command> FileCommands();
// View menu, the 3-D view toggles of the toolbar, zoom and the loupe.
std::vector<Command> ViewCommands();
// The interferogram: colour channels, colours, filters, picture transforms, its panel.
std::vector<Command> PictureCommands();
// The mirror outline: the outline keys of the view and the outline (ellipse) panel.
std::vector<Command> OutlineCommands();
// The excluded areas: the View item and the excluded-areas panel.
std::vector<Command> AreaCommands();
// The Fourier road: FFT and sidelobe panels, inverse FFT, tilt report, simulation panel.
std::vector<Command> FourierCommands();
// Zernike sets: the Zernikes menu, their transforms, the Zernike-list panel, stepping.
std::vector<Command> ZernikeCommands();
// The surface panel: display, source, colour scale.
std::vector<Command> SurfaceCommands();
// The wavefront list and its tools: smoothing, edge margins, selection, transforms.
std::vector<Command> WavefrontCommands();
// The inputs of the window and the view that change data: tab strip, opening a picture,
// the mouse on the picture and the spectrum, the view's timers, the terms dialogs' "apply".
std::vector<Command> InputCommands();
// Fringe editing, the star test and the knife-edge tests: listed, not part of the program yet.
std::vector<Command> LaterCommands();

std::vector<Menu> Menus();
std::vector<ToolbarButton> Toolbar();

//! "next" and "Previous Surface", on the toolbar and as the list panels' arrows, step
//! through the list of the current source.
void StepSurface(S& s, bool next);
bool CanStepSurfaces(const S& s);

}  // namespace qm::app::tables
