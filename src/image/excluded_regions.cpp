/*
 * Keeps a list of circles and polygons to be left out of an image, with a current index for
 * stepping and a set of clicked points for the area still being drawn. EndCurrentArea turns those
 * points into a region, which Contains and Mask then test. Scale and Translate move finished
 * regions and pending points together so that they stay aligned with the picture. Saving writes
 * length-prefixed records, and loading decodes them one by one and appends the valid ones to the
 * regions already present.
 */
#include "image/excluded_regions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "base/binary_archive.h"
#include "base/file_io.h"

namespace qm::image {
namespace {

bool InRange(int32_t v) {
  return v >= -ExcludedRegions::kMaxCoordinate && v <= ExcludedRegions::kMaxCoordinate;
}

// Clamping comes before rounding so that the value fits the integer types. Halves round away from
// zero: 2.5 becomes 3. Results stay within the range that InRange demands when a file is read
// back.
int ClampCoordinate(double v) {
  const double limit = ExcludedRegions::kMaxCoordinate;
  return static_cast<int>(std::lround(std::clamp(v, -limit, limit)));
}

// Pixel bounds [x0, x1) × [y0, y1) of the centres a region can contain, clipped to w × h.
struct PixelBox {
  int x0, y0, x1, y1;
};

// The box only limits how many pixels Mask tests; the exact decision stays with the region, so the
// box may be too large but must not be too small. A circle at x = 10 with radius 3 gives columns 6
// to 13, one spare on each side.
PixelBox BoundsOf(const ExcludedRegion& r, int width, int height) {
  double minX, minY, maxX, maxY;
  if (r.kind == ExcludedRegion::Kind::Circle) {
    minX = r.centre.x - double(r.radius);
    maxX = r.centre.x + double(r.radius);
    minY = r.centre.y - double(r.radius);
    maxY = r.centre.y + double(r.radius);
  } else {
    // An empty box makes the loops in Mask do nothing, and the reads of points[0] below need at
    // least one vertex.
    if (r.points.empty()) return {0, 0, 0, 0};
    minX = maxX = r.points[0].x;
    minY = maxY = r.points[0].y;
    for (const IntPoint& p : r.points) {
      minX = std::min(minX, double(p.x));
      maxX = std::max(maxX, double(p.x));
      minY = std::min(minY, double(p.y));
      maxY = std::max(maxY, double(p.y));
    }
  }
  const auto lo = [](double v, int limit) {
    // Clamping before the cast keeps far-off values in range; a region wholly beyond one side of
    // the image gets equal bounds, hence no pixels.
    return static_cast<int>(std::clamp(std::floor(v) - 1, 0.0, double(limit)));
  };
  const auto hi = [](double v, int limit) {
    return static_cast<int>(std::clamp(std::ceil(v) + 1, 0.0, double(limit)));
  };
  return {lo(minX, width), lo(minY, height), hi(maxX, width), hi(maxY, height)};
}

}  // namespace

ExcludedRegion ExcludedRegion::MakeCircle(IntPoint centre, int radius) {
  ExcludedRegion r;
  r.kind = Kind::Circle;
  r.centre = centre;
  r.radius = radius;
  return r;
}

ExcludedRegion ExcludedRegion::MakePolygon(std::vector<IntPoint> points) {
  ExcludedRegion r;
  r.kind = Kind::Polygon;
  r.points = std::move(points);
  return r;
}

bool ExcludedRegion::ContainsPoint(double x, double y) const {
  if (kind == Kind::Circle) {
    const double dx = x - centre.x, dy = y - centre.y, rr = double(radius);
    // The comparison is strict, so a point on the rim is outside and a circle of radius 0 contains
    // nothing.
    return dx * dx + dy * dy < rr * rr;
  }
  const std::size_t n = points.size();
  if (n < 3) return false;
  // Even-odd: count the edges crossing the horizontal line through y at or left of x.
  bool inside = false;
  for (std::size_t i = 0; i < n; ++i) {
    const IntPoint& a = points[i];
    // The modulo joins the last vertex back to the first, so polygons are stored without a
    // repeated closing point.
    const IntPoint& b = points[(i + 1) % n];
    // An edge counts only when its ends fall on different sides, with y itself counted as one
    // fixed side. A vertex on the line is thus not counted twice, and horizontal edges are
    // skipped, which keeps the divisor below from being zero.
    if ((a.y <= y) == (b.y <= y)) continue;
    // For the triangle (0, 0), (10, 0), (0, 10) and the point (2, 3), the slanted edge crosses at
    // x = 7 and is ignored, the left edge crosses at 0 and flips the result once: inside.
    const double cross = a.x + (y - a.y) * double(b.x - a.x) / double(b.y - a.y);
    if (cross <= x) inside = !inside;
  }
  return inside;
}

void ExcludedRegions::Append(ExcludedRegion region) {
  regions_.push_back(std::move(region));
}

void ExcludedRegions::Previous() {
  if (!CanStep()) return;
  // Wraps from the first region to the last; an index beyond the end also goes to the last. With
  // three regions the order is 2, 1, 0, 2.
  current_ = (current_ == 0 || current_ >= regions_.size()) ? regions_.size() - 1 : current_ - 1;
}

void ExcludedRegions::Next() {
  if (!CanStep()) return;
  current_ = (current_ + 1 >= regions_.size()) ? 0 : current_ + 1;
}

void ExcludedRegions::RemoveCurrent() {
  if (regions_.empty()) return;
  if (current_ >= regions_.size()) current_ = regions_.size() - 1;
  regions_.erase(regions_.begin() + static_cast<std::ptrdiff_t>(current_));
  // After the erase the same index refers to the region that followed. If the last one was
  // removed, the selection returns to 0, which is also the value for an empty list.
  if (current_ >= regions_.size()) current_ = 0;
}

bool ExcludedRegions::CanEndArea() const {
  // A circle needs its centre and a point on its rim, a polygon at least three vertices.
  return areaPoints_.size() >= (shapeKind == ShapeKind::Circle ? 2u : 3u);
}

// On failure the pending points are kept, so the user can go on adding to the area; on success
// they are cleared for the next one.
bool ExcludedRegions::EndCurrentArea() {
  if (!CanEndArea()) return false;
  if (shapeKind == ShapeKind::Circle) {
    const IntPoint c = areaPoints_[0], e = areaPoints_[1];
    const double dx = double(c.x) - e.x, dy = double(c.y) - e.y;
    // The radius is the distance between the two points, truncated: (0, 0) and (3, 5) give 5.83,
    // stored as 5.
    Append(ExcludedRegion::MakeCircle(c, static_cast<int>(std::sqrt(dx * dx + dy * dy))));
  } else {
    Append(ExcludedRegion::MakePolygon(areaPoints_));
  }
  areaPoints_.clear();
  return true;
}

bool ExcludedRegions::Contains(int x, int y) const {
  return std::any_of(regions_.begin(), regions_.end(),
                     [x, y](const ExcludedRegion& r) { return r.Contains(x, y); });
}

// Row-major bytes, 1 where at least one region covers the pixel. Overlaps simply merge, so the
// order of the regions does not matter.
std::vector<uint8_t> ExcludedRegions::Mask(int width, int height) const {
  if (width <= 0 || height <= 0) return {};
  std::vector<uint8_t> mask(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  for (const ExcludedRegion& r : regions_) {
    const PixelBox box = BoundsOf(r, width, height);
    for (int y = box.y0; y < box.y1; ++y) {
      uint8_t* row = mask.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
      for (int x = box.x0; x < box.x1; ++x) {
        // The mask is checked first to spare the geometric test for pixels that an earlier region
        // has already marked.
        if (!row[x] && r.Contains(x, y)) row[x] = 1;
      }
    }
  }
  return mask;
}

void ExcludedRegions::Scale(double factor) {
  // A rejected factor leaves everything unchanged; NaN would otherwise pass through the clamp.
  if (!std::isfinite(factor) || factor <= 0) return;
  const auto scale = [factor](IntPoint& p) {
    // Rounding makes scaling lossy: 5 halved becomes 3, and doubling that gives 6.
    p.x = ClampCoordinate(p.x * factor);
    p.y = ClampCoordinate(p.y * factor);
  };
  for (ExcludedRegion& r : regions_) {
    scale(r.centre);
    r.radius = ClampCoordinate(r.radius * factor);
    for (IntPoint& p : r.points)
      scale(p);
  }
  for (IntPoint& p : areaPoints_)
    scale(p);
}

void ExcludedRegions::Translate(int dx, int dy) {
  const auto move = [dx, dy](IntPoint& p) {
    // The sum is formed in double so it cannot overflow int before it is clamped.
    p.x = ClampCoordinate(double(p.x) + dx);
    p.y = ClampCoordinate(double(p.y) + dy);
  };
  for (ExcludedRegion& r : regions_) {
    move(r.centre);
    for (IntPoint& p : r.points)
      move(p);
  }
  for (IntPoint& p : areaPoints_)
    move(p);
}

// The ignore-region file ".rgn" is a sequence of records up to the end of the file:
//
//   offset 0   uint32, little-endian   N, the number of bytes that follow
//   offset 4   N bytes                 the region
//
// The N bytes of a region are little-endian 32-bit signed integers:
//
//   kind                  1 = circle, 2 = polygon
//   circle  (N = 16)      centre x, centre y, radius            (image pixels, radius >= 0)
//   polygon (N = 8 + 8n)  n (>= 3), then n vertex pairs x, y    (image pixels, in order)
//
// Coordinates and radii lie within ±kMaxCoordinate. A record whose bytes do not follow this
// layout exactly (unknown kind, wrong length, too few vertices, a value out of range) is
// skipped; a record whose N runs past the end of the file ends the reading, and the
// regions read before it are kept.
std::string ExcludedRegions::EncodeRegion(const ExcludedRegion& region) {
  BinaryWriter w;
  // The enum's numeric value goes straight into the file, so renumbering Kind would make existing
  // files unreadable.
  w.Int32(static_cast<int32_t>(region.kind));
  if (region.kind == ExcludedRegion::Kind::Circle) {
    w.Int32(region.centre.x);
    w.Int32(region.centre.y);
    w.Int32(region.radius);
  } else {
    w.Int32(static_cast<int32_t>(region.points.size()));
    for (const IntPoint& p : region.points) {
      w.Int32(p.x);
      w.Int32(p.y);
    }
  }
  return w.bytes();
}

// The result is built in a local region and moved out only at the end, so a failed decode leaves
// the caller's region untouched.
bool ExcludedRegions::DecodeRegion(std::string_view bytes, ExcludedRegion& region) {
  BinaryReader r(bytes);
  int32_t kind = 0;
  if (!r.Int32(kind)) return false;
  ExcludedRegion decoded;
  if (kind == static_cast<int32_t>(ExcludedRegion::Kind::Circle)) {
    int32_t x, y, radius;
    if (!r.Int32(x) || !r.Int32(y) || !r.Int32(radius)) return false;
    if (!InRange(x) || !InRange(y) || radius < 0 || !InRange(radius)) return false;
    decoded = ExcludedRegion::MakeCircle({x, y}, radius);
  } else if (kind == static_cast<int32_t>(ExcludedRegion::Kind::Polygon)) {
    int32_t n = 0;
    if (!r.Int32(n) || n < 3) return false;
    // Check the count against the bytes present before reserving anything.
    if (static_cast<std::size_t>(n) != r.remaining() / 8 || r.remaining() % 8 != 0) return false;
    std::vector<IntPoint> points;
    points.reserve(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
      int32_t x, y;
      if (!r.Int32(x) || !r.Int32(y) || !InRange(x) || !InRange(y)) return false;
      points.push_back({x, y});
    }
    decoded = ExcludedRegion::MakePolygon(std::move(points));
  } else {
    return false;
  }
  // Leftover bytes reject the record: a circle with a 20-byte payload instead of 16 is not
  // accepted.
  if (!r.ok() || r.remaining() != 0) return false;
  region = std::move(decoded);
  return true;
}

// Each record is its payload length followed by the payload, so a circle takes 4 + 16 = 20 bytes.
// No regions give an empty string.
std::string ExcludedRegions::Serialize() const {
  std::string out;
  for (const ExcludedRegion& region : regions_) {
    const std::string payload = EncodeRegion(region);
    BinaryWriter length;
    length.Int32(static_cast<int32_t>(static_cast<uint32_t>(payload.size())));
    out += length.bytes();
    out += payload;
  }
  return out;
}

bool ExcludedRegions::Save(const std::string& path, std::string* error) const {
  return WriteFileAtomically(path, Serialize(), error);
}

RegionFileResult ExcludedRegions::AppendFromBytes(std::string_view bytes) {
  RegionFileResult result;
  // Reading counts as successful even if records are skipped or the end is cut off; those cases
  // are reported through their own fields.
  result.ok = true;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    if (bytes.size() - pos < 4) {
      result.truncated = true;
      break;
    }
    // Plain char may be signed, and a byte of 0x80 or more would then extend its sign into the
    // higher bits of the length.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + pos);
    const uint32_t n =
        uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    // The test subtracts from the known size instead of adding to pos, so a huge length cannot
    // wrap around; the check above guarantees that 4 bytes remain.
    if (n > bytes.size() - pos - 4) {
      result.truncated = true;
      break;
    }
    ExcludedRegion region;
    if (DecodeRegion(bytes.substr(pos + 4, n), region)) {
      Append(std::move(region));
      ++result.regionsRead;
    } else {
      ++result.recordsSkipped;
    }
    // Skipped records advance too, by at least the 4 length bytes, so the loop ends even on
    // zero-length records.
    pos += 4 + static_cast<std::size_t>(n);
  }
  return result;
}

RegionFileResult ExcludedRegions::Load(const std::string& path) {
  std::string bytes;
  std::string error;
  // When reading fails, the function returns before anything is appended, so the existing regions
  // are kept.
  if (!ReadWholeFile(path, kMaxFileBytes, bytes, &error)) {
    RegionFileResult failed;
    failed.error = error;
    return failed;
  }
  return AppendFromBytes(bytes);
}

}  // namespace qm::image
