/*
 * Draws the requested result pictures from an analysis session, writes them to files, and turns
 * each failure into a message and an exit code. CheckPictureFormats judges the paths by extension
 * without drawing; WritePictures and WriteSurfacePicture switch the session's presentation to a
 * view, have it drawn and pass the picture through the helpers to Save. The presentation is shared
 * state and stays on the last view shown.
 */
#include "cli/picture_output.h"

#include <ostream>

#include "cli/cli.h"
#include "raster/image_file.h"

namespace qm::cli {
namespace {

bool Save(const std::string& path, const raster::ArgbImage& image, std::ostream& err) {
  std::string error;
  if (raster::SaveImageFile(path, image, raster::MimeTypeForPath(path), &error)) return true;
  err << "quellmark-cli: " << path << " could not be written: " << error << "\n";
  return false;
}

bool SaveSurface(const PictureOptions& o, app::AnalysisSession& session, std::ostream& err) {
  std::string error;
  const std::optional<raster::ArgbImage> frame =
      session.surface().CaptureSurfaceFrame(o.viewWidth, o.viewHeight, &error);
  // A capture fails either with no value or with an empty picture; the reason is appended only
  // when the capture gave one.
  if (!frame || frame->empty()) {
    err << "quellmark-cli: the 3-D view could not be drawn for " << o.surface3d
        << (error.empty() ? std::string() : ": " + error) << "\n";
    return false;
  }
  return Save(o.surface3d, *frame, err);
}

bool SavePage(const std::string& path, const raster::ArgbImage& page, std::ostream& err) {
  if (page.empty()) {
    err << "quellmark-cli: the page could not be drawn for " << path << "\n";
    return false;
  }
  return Save(path, page, err);
}

}  // namespace

bool CheckPictureFormats(const PictureOptions& o, std::ostream& err) {
  for (const std::string* f : {&o.contour, &o.report, &o.surface3d}) {
    // An empty path means that picture was not asked for. The first unusable path ends the check,
    // so one run reports one path.
    if (f->empty()) continue;
    const std::string mime = raster::MimeTypeForPath(*f);
    if (mime.empty() || !raster::HasEncoderForMimeType(mime)) {
      err << "quellmark-cli: no picture format for " << *f << " (use .png, .bmp or .jpg)\n";
      return false;
    }
  }
  return true;
}

int WritePictures(const PictureOptions& o, app::AnalysisSession& session, std::ostream& err) {
  if (!o.Any()) return kOk;
  const app::ResultSource source = o.source == MapSource::kZernike
                                       ? app::ResultSource::ZernikeSets
                                       : app::ResultSource::WavefrontList;
  session.presentation().SetClientSize(o.viewWidth, o.viewHeight);
  session.presentation().ShowContour();
  if (session.presentation().source() != source) session.presentation().SetSource(source);
  // Size and source are settled before this refresh, so the pages below are drawn from the source
  // chosen here.
  session.RefreshCurrent();
  bool ok = true;
  if (!o.contour.empty()) {
    session.presentation().ShowContour();
    // The save stands to the left of && so that it still runs after an earlier failure; with the
    // operands swapped, one failed picture would skip the rest.
    ok = SavePage(o.contour, session.pages().RenderCurrentPage(o.viewWidth, o.viewHeight), err) &&
         ok;
  }
  if (!o.report.empty()) {
    session.presentation().ShowReport();
    ok =
        SavePage(o.report, session.pages().RenderCurrentPage(o.viewWidth, o.viewHeight), err) && ok;
  }
  if (!o.surface3d.empty()) {
    session.presentation().ShowSurface3D();
    ok = SaveSurface(o, session, err) && ok;
  }
  return ok ? kOk : kFailed;
}

// Neither the source nor the current result is refreshed here, so the caller must already have put
// the model into the session.
int WriteSurfacePicture(const PictureOptions& o, app::AnalysisSession& session, std::ostream& err) {
  if (o.surface3d.empty()) return kOk;
  session.presentation().SetClientSize(o.viewWidth, o.viewHeight);
  session.presentation().ShowSurface3D();
  return SaveSurface(o, session, err) ? kOk : kFailed;
}

}  // namespace qm::cli
