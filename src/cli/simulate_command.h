// "simulate": the interferogram a known surface would produce, written as a picture file.
#pragma once

#include <iosfwd>

#include "app/analysis_session.h"
#include "cli/cli_options.h"
#include "fringes/simulated_igram.h"

namespace qm::cli {

//! The picture of `options` for the session's mirror: every given term is drawn (the
//! surface flags of the session are not consulted), without Bath correction; the mirror
//! circle is centred with a 5-pixel margin, as the simulator places it on a picture of
//! that size. Empty picture when the size is not usable.
fringes::SimulatedIgram SimulatePicture(const SimulateOptions& options,
                                        const optics::MirrorConfig& mirror);

//! Runs "simulate" in `session` (for its settings and mirror). Returns an ExitCode.
int SimulateInSession(const SimulateOptions& options, app::AnalysisSession& session,
                      std::ostream& out, std::ostream& err);

}  // namespace qm::cli
