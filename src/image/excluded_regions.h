// Excluded areas of the picture: circles and polygons the user paints over parts of the
// mirror that must not contribute to the computed wavefront (a support pad, a scratch, a
// dust shadow), their entry by clicks, and the ignore-region file ".rgn".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "image/int_point.h"
#include "raster/argb_image.h"

namespace qm::image {

//! One excluded area in image pixel coordinates (x to the right, y down, origin at the
//! top-left corner of the top-left pixel).
struct ExcludedRegion {
  enum class Kind : int32_t { Circle = 1, Polygon = 2 };

  Kind kind = Kind::Polygon;
  //! Circle: centre and radius (the filled circle with bounding box
  //! (centre.x − radius, centre.y − radius, 2 radius, 2 radius)).
  IntPoint centre;
  int radius = 0;
  //! Polygon: the vertices in order, closed back to the first (even-odd fill).
  std::vector<IntPoint> points;

  static ExcludedRegion MakeCircle(IntPoint centre, int radius);
  static ExcludedRegion MakePolygon(std::vector<IntPoint> points);

  //! True when the point (x, y) lies inside the filled shape. Circle: distance to the
  //! centre < radius. Polygon: the even-odd rule, a point on a left or top edge counting as
  //! inside and one on a right or bottom edge as outside (the rule of the scanline fill).
  bool ContainsPoint(double x, double y) const;
  //! True when pixel (x, y) belongs to the region: tested at its centre (x + 0.5, y + 0.5),
  //! which is also what a non-antialiased fill of the shape covers.
  bool Contains(int x, int y) const { return ContainsPoint(x + 0.5, y + 0.5); }

  friend bool operator==(const ExcludedRegion&, const ExcludedRegion&) = default;
};

//! What reading an ignore-region file found.
struct RegionFileResult {
  bool ok = false;         // false: the file could not be read at all; nothing was added
  std::string error;       // reason when !ok
  int regionsRead = 0;     // regions appended to the list
  int recordsSkipped = 0;  // records whose bytes do not form a valid region
  bool truncated = false;  // reading stopped at a record running past the end of the file
};

//! The list of excluded regions with its current index, the area being entered, and the
//! "Apply to Wavefront" switch of the excluded-areas panel.
class ExcludedRegions {
 public:
  //! Largest ".rgn" file read (a hand-made region needs a few dozen bytes).
  static constexpr std::size_t kMaxFileBytes = 16u << 20;
  //! Coordinates and radii read from a file must lie within ±kMaxCoordinate pixels, so
  //! that scaling, drawing and the inside tests stay far from integer overflow.
  static constexpr int kMaxCoordinate = 1 << 20;

  //! How "End Current Area" turns the entered points into a region: "Circle center then
  //! edge" or "Polygon".
  enum class ShapeKind { Circle, Polygon };

  // --- the list ---
  const std::vector<ExcludedRegion>& regions() const { return regions_; }
  std::size_t size() const { return regions_.size(); }
  bool empty() const { return regions_.empty(); }
  //! Index of the current region (0 when the list is empty).
  std::size_t currentIndex() const { return current_; }
  //! Appends a region; the current index is not changed.
  void Append(ExcludedRegion region);

  //! "Previous": the index − 1, from the first to the last. Does nothing unless
  //! CanStep(). "Next": + 1, from the last to the first.
  void Previous();
  void Next();
  bool CanStep() const { return regions_.size() > 1; }
  //! "Remove": deletes the current region; the index stays on the same position, except
  //! that removing the last region makes the first current. Does nothing on an empty list.
  void RemoveCurrent();
  bool CanRemove() const { return !regions_.empty(); }

  // --- the area being entered ---
  ShapeKind shapeKind = ShapeKind::Polygon;
  const std::vector<IntPoint>& areaPoints() const { return areaPoints_; }
  std::vector<IntPoint>& mutableAreaPoints() { return areaPoints_; }
  void AddAreaPoint(IntPoint p) { areaPoints_.push_back(p); }
  //! "End Current Area": circle kind, centre = first point, radius = trunc(distance to the
  //! second); polygon kind, the points in order. The region is appended and the points
  //! cleared. Returns false (and changes nothing) unless CanEndArea().
  bool EndCurrentArea();
  //! At least 2 points for a circle, 3 for a polygon.
  bool CanEndArea() const;
  //! "Cancel": clears the entered points.
  void CancelArea() { areaPoints_.clear(); }
  bool CanCancel() const { return !areaPoints_.empty(); }

  // --- use ---
  //! "Apply to Wavefront": whether the regions are removed from the computed wavefront.
  bool applyToWavefront = true;
  //! True when pixel (x, y) lies inside any region (whatever applyToWavefront says).
  bool Contains(int x, int y) const;
  //! True when the wavefront road must drop pixel (x, y): applyToWavefront and Contains.
  bool ExcludesFromWavefront(int x, int y) const { return applyToWavefront && Contains(x, y); }
  //! width × height bytes, row-major, 1 where a pixel lies inside any region (whatever
  //! applyToWavefront says); faster than Contains per pixel for a whole picture.
  std::vector<uint8_t> Mask(int width, int height) const;

  //! Resize of the picture: every region scaled by `factor` about the image origin
  //! (coordinates and radii rounded to the nearest pixel); the entered points too.
  void Scale(double factor);
  //! Crop of the picture: every region and entered point moved by (dx, dy).
  void Translate(int dx, int dy);

  //! Fill colours over the picture (0xAARRGGBB): the current region and the others.
  static constexpr raster::Argb kCurrentColour = 0xFAC8C800;
  static constexpr raster::Argb kOtherColour = 0x6500C8C8;

  // --- the ".rgn" file ---
  //! The file's bytes: one record per region in list order.
  std::string Serialize() const;
  //! "Save File": writes Serialize() atomically; false with a reason in `error` on failure
  //! (the previous file is then left as it was).
  bool Save(const std::string& path, std::string* error = nullptr) const;
  //! Reads the records of `bytes` and appends the valid regions (see the layout in
  //! excluded_regions.cpp). Regions already present remain.
  RegionFileResult AppendFromBytes(std::string_view bytes);
  //! "Load": reads the file (at most kMaxFileBytes) and appends its regions. A file that
  //! cannot be read or is too large changes nothing.
  RegionFileResult Load(const std::string& path);

  //! One region in the record payload layout, and back (false when the bytes do not form a
  //! valid region; `region` is then untouched).
  static std::string EncodeRegion(const ExcludedRegion& region);
  static bool DecodeRegion(std::string_view bytes, ExcludedRegion& region);

 private:
  std::vector<ExcludedRegion> regions_;
  std::size_t current_ = 0;
  std::vector<IntPoint> areaPoints_;
};

}  // namespace qm::image
