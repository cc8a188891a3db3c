// The pictures of a result written by analyze and simulate: the contour page, the report
// page and the captured 3-D frame, drawn by the session as the desktop program draws them
// in a view of the given size.
#pragma once

#include <iosfwd>
#include <string>

#include "app/analysis_session.h"
#include "cli/cli_options.h"

namespace qm::cli {

//! Every picture file named in `options` has a format with an encoder (by its extension);
//! otherwise the reason is on `err` and the result is false. Checked before any work.
bool CheckPictureFormats(const PictureOptions& options, std::ostream& err);

//! Draws and writes the pictures named in `options` from the session's current result
//! (the sources of options.source), each file through a temporary file renamed over it.
//! Returns an ExitCode: kFailed, with a message on `err` for each picture that could not be
//! drawn or written; the others are still written.
int WritePictures(const PictureOptions& options, app::AnalysisSession& session, std::ostream& err);

//! Only the 3-D frame of the session's current Zernike model (simulate): as WritePictures.
int WriteSurfacePicture(const PictureOptions& options, app::AnalysisSession& session,
                        std::ostream& err);

}  // namespace qm::cli
