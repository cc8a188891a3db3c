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
// The interferogram: colour channels, colours, filters, picture transforms, the outline
// and interferogram panels, the outline keys of the view, the excluded areas.
std::vector<Command> PictureCommands();
// The Fourier road: FFT and sidelobe panels, inverse FFT, tilt report, simulation panel.
std::vector<Command> FourierCommands();
// Zernike sets: the Zernikes menu, their transforms, the Zernike-list panel, stepping.
std::vector<Command> ZernikeCommands();
// The surface panel and the wavefront list: display, source, colour scale, smoothing.
std::vector<Command> SurfaceCommands();
// Fringe editing, the star test and the knife-edge tests: listed, not part of the program yet.
std::vector<Command> LaterCommands();

std::vector<Menu> Menus();
std::vector<ToolbarButton> Toolbar();

//! "next" and "Previous Surface", on the toolbar and as the list panels' arrows, step
//! through the list of the current source.
void StepSurface(S& s, bool next);
bool CanStepSurfaces(const S& s);

}  // namespace qm::app::tables
