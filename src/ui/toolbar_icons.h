// Pictograms of the main toolbar's buttons. The buttons are 24 x 22 pixels, too small
// for their texts, which stay as the tooltips and status-bar prompts.
#pragma once

#include <QIcon>

namespace qm::ui {

//! The pictogram of toolbar command `id`, drawn at 24 x 22 pixels; a null icon for a
//! command that has none (the button then shows its text).
QIcon ToolbarIcon(int id);

}  // namespace qm::ui
