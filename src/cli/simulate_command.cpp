/*
 * Builds the interferogram of a given set of Zernike terms and saves it, then optionally saves a
 * 3-D view of the same terms. SimulateInSession applies the mirror options, checks the output
 * formats, calls SimulatePicture and reports the circle to use for a later analysis. Only the 3-D
 * view needs the terms in the session, so they are added to it last. Unusable options give kUsage,
 * and files that cannot be written give kFailed.
 */
#include "cli/simulate_command.h"

#include <ostream>

#include "base/text_format.h"
#include "cli/analyze_command.h"
#include "cli/cli.h"
#include "cli/picture_output.h"
#include "raster/image_file.h"

namespace qm::cli {

fringes::SimulatedIgram SimulatePicture(const SimulateOptions& o,
                                        const optics::MirrorConfig& mirror) {
  fringes::SimulatedIgramInputs inputs;
  for (const auto& [j, c] : o.zernike)
    inputs.live[j] = c;
  inputs.surfaceTermEnabled.fill(true);
  inputs.mirror = mirror;
  inputs.nullSpherical = o.nullSpherical;
  // A star pattern wins when both are given; with neither, inputs.pattern keeps its default.
  if (o.star || o.circles) {
    fringes::CalibrationPattern pattern;
    pattern.kind =
        o.star ? fringes::CalibrationPatternKind::kStar : fringes::CalibrationPatternKind::kCircles;
    pattern.pvWaves = o.star ? *o.star : *o.circles;
    inputs.pattern = pattern;
  }
  // Without a working picture the simulator takes the size from the outline's centre
  // (N = 2 cx); this circle is the one it draws by default on an N x N picture.
  const double half = o.size * 0.5;
  // With a size of 640 and the 5-pixel margin, the centre is (320, 320) and both radii are 315.
  const image::EllipseOutline circle(half, half, half - fringes::kSimulatedIgramMargin,
                                     half - fringes::kSimulatedIgramMargin);
  return fringes::BuildSimulatedIgram(inputs, o.size, false, circle, image::EllipseOutline());
}

int SimulateInSession(const SimulateOptions& o, app::AnalysisSession& session, std::ostream& out,
                      std::ostream& err) {
  // The mirror options must be applied first, because session.mirror() is read below to build the
  // picture.
  if (const int code = ApplyMirrorOptions(o.mirror, session, err); code != kOk) return code;
  const std::string mime = raster::MimeTypeForPath(o.output);
  if (mime.empty() || !raster::HasEncoderForMimeType(mime)) {
    err << "quellmark-cli: no picture format for " << o.output << " (use .png, .bmp or .jpg)\n";
    return kUsage;
  }
  // Every format is checked before the simulation, so a bad 3-D path cannot leave a run half done
  // with the interferogram already written.
  if (!CheckPictureFormats(o.pictures, err)) return kUsage;
  const fringes::SimulatedIgram sim = SimulatePicture(o, session.mirror());
  if (sim.picture.empty()) {
    err << "quellmark-cli: a " << o.size << " x " << o.size << " picture cannot be made\n";
    return kUsage;
  }
  std::string error;
  if (!raster::SaveImageFile(o.output, sim.picture, mime, &error)) {
    err << "quellmark-cli: " << o.output << " could not be written: " << error << "\n";
    return kFailed;
  }
  const fringes::SimulatedIgramLayout& l = sim.layout;
  out << CFormat("Wrote %s: %d x %d, mirror circle at (%s, %s) radius %s\n", o.output.c_str(),
                 sim.picture.width, sim.picture.height, FormatGeneral(l.centreX).c_str(),
                 FormatGeneral(l.centreY).c_str(), FormatGeneral(l.radius).c_str());
  out << CFormat("Analyse it with: --outline %s,%s,%s\n", FormatGeneral(l.centreX).c_str(),
                 FormatGeneral(l.centreY).c_str(), FormatGeneral(l.radius).c_str());
  if (o.pictures.surface3d.empty()) return kOk;
  // The model as the program shows a set read from a file: its own surface flags.
  optics::ZernikeSet set;
  set.name = o.output;
  for (const auto& [j, c] : o.zernike)
    set.coefficients[j] = c;
  // The set must be in the session before the 3-D view is drawn, since WriteSurfacePicture draws
  // the session's current model. A failure there returns kFailed although the interferogram is
  // already on disk.
  session.zernikes().AddZernikeSet(std::move(set));
  if (WriteSurfacePicture(o.pictures, session, err) != kOk) return kFailed;
  out << CFormat("Wrote %s: the 3-D view, %d x %d\n", o.pictures.surface3d.c_str(),
                 o.pictures.viewWidth, o.pictures.viewHeight);
  return kOk;
}

}  // namespace qm::cli
