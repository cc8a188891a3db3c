/*
 * Turns a wavefront into a fringe picture along two separate paths. The simulated path chooses a
 * square layout, renders green fringes row by row from a polynomial fitted to the surface, builds
 * the matching circular outline and then installs picture and outline together. The measured path
 * sums the Zernike terms directly at each mirror pixel and writes grey levels with optional noise.
 * Both reduce the phase to a fraction of a fringe before taking the cosine.
 */
#include "fringes/simulated_igram.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <utility>

#include "raster/image_file.h"

namespace qm::fringes {
namespace {

// Every term of the basis is a polynomial of total degree at most 16 (term 41 is r^16), so
// along one row of the picture the surface is a polynomial of degree at most 16 in x. It is
// found exactly, up to rounding, by interpolation at the 17 Chebyshev nodes of [-1, 1] and
// then evaluated per pixel by Horner's rule: 17 surface evaluations per row instead of one
// per pixel.
constexpr int kRowDegree = 16;
// Seventeen samples fix a polynomial of degree 16 uniquely; a basis term of higher degree would
// alias into the lower coefficients unless kRowDegree grows with it.
constexpr int kNodes = kRowDegree + 1;

struct ChebyshevTables {
  std::array<double, kNodes> nodes{};                         // x_k = cos(pi (k + 1/2) / 17)
  std::array<std::array<double, kNodes>, kNodes> analysis{};  // [j][k]: weight of f_k in a_j
  std::array<std::array<double, kNodes>, kNodes> monomial{};  // [j][n]: x^n coefficient of T_j
};

ChebyshevTables MakeChebyshevTables() {
  ChebyshevTables t;
  const double pi = std::numbers::pi;
  for (int k = 0; k < kNodes; ++k)
    t.nodes[k] = std::cos(pi * (k + 0.5) / kNodes);
  for (int j = 0; j < kNodes; ++j) {
    // Over the nodes the squares of T_0 sum to 17 but those of each other T_j to 17/2, hence the
    // weights 1/17 and 2/17.
    const double scale = (j == 0 ? 1.0 : 2.0) / kNodes;
    for (int k = 0; k < kNodes; ++k)
      t.analysis[j][k] = scale * std::cos(pi * j * (k + 0.5) / kNodes);
  }
  // T_0 = 1, T_1 = x, T_{j+1} = 2 x T_j - T_{j-1}; the coefficients are integers, exact.
  t.monomial[0][0] = 1.0;
  t.monomial[1][1] = 1.0;
  // Row j + 1 needs rows j and j - 1 finished, so j must ascend. For T_2 this gives -1 at n = 0
  // and 2 at n = 2, that is 2x^2 - 1.
  for (int j = 1; j + 1 < kNodes; ++j) {
    for (int n = 0; n < kNodes; ++n) {
      const double shifted = n > 0 ? 2.0 * t.monomial[j][n - 1] : 0.0;
      t.monomial[j + 1][n] = shifted - t.monomial[j - 1][n];
    }
  }
  return t;
}

const ChebyshevTables& Tables() {
  // Built once on first use and only read afterwards.
  static const ChebyshevTables tables = MakeChebyshevTables();
  return tables;
}

// Monomial coefficients b[n] of x -> surface(x, y) for the fixed pupil ordinate y.
std::array<double, kNodes> RowPolynomial(const optics::ZernikeSurface& surface, double y) {
  const ChebyshevTables& t = Tables();
  std::array<double, kNodes> values;
  // Away from the middle row the outer nodes leave the unit circle, such as x = 0.996 at y = 0.5,
  // so the fit relies on the surface remaining the same polynomial there.
  for (int k = 0; k < kNodes; ++k)
    values[k] = surface.EvaluateSurface(t.nodes[k], y);
  std::array<double, kNodes> b{};
  for (int j = 0; j < kNodes; ++j) {
    double a = 0;
    for (int k = 0; k < kNodes; ++k)
      a += t.analysis[j][k] * values[k];
    // T_j has no power above j, so the remaining entries are zero and can be skipped.
    for (int n = 0; n <= j; ++n)
      b[n] += a * t.monomial[j][n];
  }
  return b;
}

inline double Horner(const std::array<double, kNodes>& b, double x) {
  double s = b[kRowDegree];
  for (int n = kRowDegree - 1; n >= 0; --n)
    s = s * x + b[n];
  return s;
}

inline raster::Argb GreenPixel(int level) {
  return raster::MakeArgb(255, 0, level, 0);
}

}  // namespace

optics::ZernikeSurface SimulatedIgramInputs::Surface() const {
  optics::MirrorConfig simulated = mirror;
  // The flag is changed in a copy, so the caller's configuration keeps its own null setting.
  simulated.artificialNull = nullSpherical;
  return optics::ZernikeSurface(live, surfaceTermEnabled, optics::NullRules::From(simulated, bath));
}

std::optional<SimulatedIgramLayout> ChooseSimulatedIgramLayout(
    int requestedWidth, bool hasWorkingImage, const image::EllipseOutline& mirror) {
  SimulatedIgramLayout layout;
  // A NaN radius already fails the comparison with 0; the finite tests stop infinities and a NaN
  // centre.
  const bool hasOutline = !mirror.polyline.empty() && mirror.radiusX > 0 &&
                          std::isfinite(mirror.radiusX) && std::isfinite(mirror.centreX) &&
                          std::isfinite(mirror.centreY);
  double size = std::max(kSimulatedIgramMinSize, requestedWidth);
  if (hasOutline) {
    layout.centreX = mirror.centreX;
    layout.centreY = mirror.centreY;
    layout.radius = mirror.radiusX;
    // This replaces the 600 minimum as well: a centre x of 200.3 gives a side of 400, with the
    // circle in the middle horizontally.
    if (!hasWorkingImage) size = std::trunc(2.0 * mirror.centreX);
  } else {
    layout.centreX = size / 2.0;
    layout.centreY = size / 2.0;
    layout.radius = size / 2.0 - kSimulatedIgramMargin;
  }
  // The picture is square: its side squared must stay within the raster limit.
  if (!(size >= 1) || size * size > static_cast<double>(raster::kMaxImagePixels))
    return std::nullopt;
  // The limits were tested in double, where a huge or NaN side is refused before it can reach this
  // narrowing.
  layout.size = static_cast<int>(size);
  return layout;
}

int SimulatedIgramLevel(double waves, int passFactor) {
  // The phase 2 pi k W is reduced to one fringe first (exact in binary floating point), so
  // large tilts keep full precision.
  const double fringes = passFactor * waves;
  // Converting a NaN level to int below would be undefined.
  if (!std::isfinite(fringes)) return 0;
  // The fraction lies in -0.5 to 0.5. With 3.3 waves in double pass, 6.6 fringes leave -0.4, and
  // 127 (1 + 0.809) truncates to level 229.
  const double fraction = fringes - std::nearbyint(fringes);
  const double level = 127.0 * (1.0 - std::cos(2.0 * std::numbers::pi * fraction));
  return std::clamp(static_cast<int>(level), 0, 254);
}

raster::ArgbImage RenderSimulatedIgram(const SimulatedIgramInputs& inputs,
                                       const SimulatedIgramLayout& layout,
                                       const image::EllipseOutline& obstruction) {
  // The picture starts as surround, so the loop writes mirror pixels only and a skipped pixel
  // needs no colour.
  raster::ArgbImage picture(layout.size, layout.size, kSimulatedIgramSurround);
  if (picture.empty() || !(layout.radius > 0)) return picture;

  const optics::ZernikeSurface surface = inputs.Surface();
  const int k = inputs.PassFactor();
  const bool obstructed = obstruction.radiusX != 0;
  const double r = layout.radius;
  const int n = layout.size;

  for (int row = 0; row < n; ++row) {
    const double v = (row + 0.5 - layout.centreY) / r;  // image down
    if (std::abs(v) > 1) continue;                      // the whole row is outside
    const double y = -v;                                // pupil up
    const std::array<double, kNodes> b = RowPolynomial(surface, y);
    // The offset is widened before multiplying so that it is not limited to int.
    raster::Argb* out = picture.pixels.data() + static_cast<std::size_t>(row) * n;
    for (int c = 0; c < n; ++c) {
      const double u = (c + 0.5 - layout.centreX) / r;
      // Passing this test also keeps u within -1 to 1, the interval the row polynomial was fitted
      // on.
      if (std::sqrt(u * u + v * v) > 1) continue;
      if (obstructed && obstruction.IsInside(c, row, 0)) continue;
      double w = Horner(b, u);
      // The pattern is not a polynomial in x, so it is added per pixel and must stay out of the
      // row fit.
      if (inputs.pattern) w += inputs.pattern->HeightAt(u, y);
      out[c] = GreenPixel(SimulatedIgramLevel(w, k));
    }
  }
  return picture;
}

SimulatedIgram BuildSimulatedIgram(const SimulatedIgramInputs& inputs, int requestedWidth,
                                   bool hasWorkingImage, const image::EllipseOutline& mirror,
                                   const image::EllipseOutline& obstruction) {
  SimulatedIgram result;
  const std::optional<SimulatedIgramLayout> layout =
      ChooseSimulatedIgramLayout(requestedWidth, hasWorkingImage, mirror);
  if (!layout) {
    result.mirror = mirror;
    return result;
  }
  result.layout = *layout;
  result.picture = RenderSimulatedIgram(inputs, *layout, obstruction);
  image::EllipseOutline circle;
  circle.centreX = layout->centreX;
  circle.centreY = layout->centreY;
  circle.radiusX = layout->radius;
  circle.radiusY = layout->radius;
  // Centre and radii must be set first, since the polyline is derived from them; a later layout
  // choice accepts an outline only if it has one.
  circle.BuildDensePolyline();
  result.mirror = std::move(circle);
  return result;
}

bool ShowSimulatedIgram(const SimulatedIgramInputs& inputs, image::Interferogram& igram,
                        image::EditedOutline& mirror, const image::EllipseOutline& obstruction,
                        int clientWidth, int clientHeight) {
  const bool hasImage = igram.HasImage();
  const int requestedWidth = hasImage ? igram.WorkingImage().width : kSimulatedIgramMinSize;
  SimulatedIgram built =
      BuildSimulatedIgram(inputs, requestedWidth, hasImage, mirror.outline, obstruction);
  // Nothing has been modified up to here, which lets a failure leave image, outline and zoom as
  // they were.
  if (built.picture.empty()) return false;
  const int size = built.picture.width;
  // The copy must come before the move below, which gives the pixels away; the side was read
  // earlier for the same reason.
  igram.SetSecondaryImage(built.picture);
  igram.SetWorkingImage(std::move(built.picture));
  igram.AddHistory(igram.WorkingImage(), kSimulatedHistoryText);
  mirror.outline = std::move(built.mirror);
  // The cast keeps the division out of integers: a 900 x 450 client area and a side of 600 give a
  // zoom of 0.75.
  igram.SetZoom(static_cast<double>(std::min(clientWidth, clientHeight)) / size);
  return true;
}

raster::ArgbImage RenderMeasuredIgram(const optics::ZernikeCoefficients& waves,
                                      double fringeSpacing, const MeasuredIgramLook& look) {
  const auto grey = [](double level) {
    // Noise or a large modulation can leave the grey range, so 268 becomes 255 here.
    const int g = std::clamp(static_cast<int>(std::lround(level)), 0, 255);
    return raster::MakeArgb(255, g, g, g);
  };
  raster::ArgbImage picture(look.width, look.height, grey(look.meanLevel));
  const image::EllipseOutline& o = look.outline;
  if (picture.empty() || !(o.radiusX > 0) || !(o.radiusY > 0) || fringeSpacing == 0) return picture;
  const bool obstructed = look.obstruction.radiusX != 0;
  std::mt19937 random(look.seed);
  std::normal_distribution<double> noise(0.0, std::max(0.0, look.noiseSigma));
  optics::ZernikeCoefficients terms{};
  for (int row = 0; row < look.height; ++row) {
    // Each axis is scaled by its own radius, so an elliptical outline still maps to the unit
    // circle.
    const double y = -(row + 0.5 - o.centreY) / o.radiusY;
    for (int c = 0; c < look.width; ++c) {
      if (!o.IsInside(c, row, 0)) continue;
      if (obstructed && look.obstruction.IsInside(c, row, 0)) continue;
      optics::EvaluateZernikeTerms((c + 0.5 - o.centreX) / o.radiusX, y, terms);
      double w = 0;
      for (int j = 0; j < optics::kZernikeTermCount; ++j)
        w += waves[j] * terms[j];
      // With w = 1.3 and a spacing of 0.5, 2.6 fringes leave -0.4, and the default look gives 128
      // - 80.9, grey 47. Zero height is bright here, unlike in the green picture.
      const double fringes = w / fringeSpacing;
      const double fraction = fringes - std::nearbyint(fringes);
      // Noise is drawn only for pixels that reach this point, in row order, so a changed outline
      // or obstruction shifts the sequence even with the same seed.
      const double level = look.meanLevel +
                           look.modulation * std::cos(2.0 * std::numbers::pi * fraction) +
                           (look.noiseSigma > 0 ? noise(random) : 0.0);
      picture.at(c, row) = grey(level);
    }
  }
  return picture;
}

}  // namespace qm::fringes
