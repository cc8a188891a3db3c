/*
 * Cuts a wavefront grid out of a square computed field and settles its obstruction and low-order
 * terms. CropField and GridObstruction need the same corner (x0, y0), or the hole would not line
 * up with the data.
 */
#include "fourier/fft_analysis_state.h"

#include "wavefront/grid_fit.h"

namespace qm::fourier {

image::EllipseOutline DefaultFftObstruction(const image::EllipseOutline& gridOutline,
                                            const optics::MirrorConfig& mirror) {
  if (!(mirror.obstruction > 0) || !(mirror.diameter > 0) || gridOutline.radiusX == 0) return {};
  // The obstruction's diameter is to the mirror's as its radius in pixels is to the
  // outline's mean radius.
  const double r =
      0.5 * (gridOutline.radiusX + gridOutline.radiusY) * mirror.obstruction / mirror.diameter;
  // Radii of 200 with an obstruction of 50 on a diameter of 200 give r = 50.
  if (!(r > 0)) return {};
  return image::EllipseOutline(gridOutline.centreX, gridOutline.centreY, r, r);
}

image::EllipseOutline GridObstruction(const image::EllipseOutline& imageObstruction, int x0, int y0,
                                      const image::EllipseOutline& gridOutline,
                                      const optics::MirrorConfig& mirror) {
  if (imageObstruction.radiusX == 0) return DefaultFftObstruction(gridOutline, mirror);
  image::EllipseOutline moved = imageObstruction;
  moved.centreX -= x0;
  moved.centreY -= y0;
  // The copied polyline still traces the old position, so it is rebuilt after the centre has
  // moved.
  moved.BuildPolyline();
  return moved;
}

void RemovePistonAndTilts(wavefront::LoadedWavefront& entry, const optics::ZernikeCoefficients& fit,
                          const optics::ZernikeTermFlags& nullTermEnabled) {
  // Everything but the flags keeps its default, so no edge pixels are dropped and no null or Bath
  // term is subtracted.
  wavefront::TermRemoval removal;
  removal.nullTermEnabled = nullTermEnabled;
  for (int k = 0; k <= 2; ++k) {
    if (!nullTermEnabled[k]) continue;
    entry.grid = wavefront::SubtractZernikesFromGrid(entry.grid, entry.outline, entry.obstruction,
                                                     fit, k, k + 1, removal);
  }
}

wavefront::WavefrontGrid CropField(const std::vector<double>& field, int n, int x0, int y0, int x1,
                                   int y1) {
  wavefront::WavefrontGrid grid(x1 - x0 + 1, y1 - y0 + 1);
  for (int j = 0; j < grid.height; ++j) {
    const int y = y0 + j;
    // The window may overhang the field: with y0 = −3, grid rows 0 to 2 are skipped and row 3
    // takes field row 0.
    if (y < 0 || y >= n) continue;
    for (int i = 0; i < grid.width; ++i) {
      const int x = x0 + i;
      if (x < 0 || x >= n) continue;
      grid.at(i, j) = field[static_cast<std::size_t>(y) * n + x];
    }
  }
  return grid;
}

}  // namespace qm::fourier
