/*
 * Converts the Fourier outlines to and from a binary file of consecutive sections: mirror,
 * sidelobe, obstruction. WriteSection and ReadSection have to keep the same field order, since
 * nothing in the data labels the fields. Results are built in locals and moved out only on
 * success, so a failed parse leaves the caller's outlines unchanged.
 */
#include "fourier/fft_outline_file.h"

#include "base/binary_archive.h"
#include "base/file_io.h"

namespace qm::fourier {
namespace {

constexpr size_t kMaxOutlineFileBytes = 64u << 20;

void WriteSection(BinaryWriter& w, const image::EllipseOutline& e) {
  w.Double(e.centreX);
  w.Double(e.centreY);
  w.Double(e.radiusX);
  w.Double(e.radiusY);
  w.Int32(static_cast<int32_t>(e.polyline.size()));
  for (const image::IntPoint& p : e.polyline) {
    w.Int32(p.x);
    w.Int32(p.y);
  }
}

bool ReadSection(BinaryReader& r, image::EllipseOutline& e) {
  image::EllipseOutline s;
  int32_t n = 0;
  if (!r.Double(s.centreX) || !r.Double(s.centreY) || !r.Double(s.radiusX) ||
      !r.Double(s.radiusY) || !r.Int32(n)) {
    return false;
  }
  // Each point takes two 4-byte integers. Checking the count before the resize stops a damaged
  // file from requesting a huge allocation: with 80 bytes left, at most 10 points are accepted.
  if (n < 0 || static_cast<size_t>(n) > r.remaining() / 8) return false;
  s.polyline.resize(static_cast<size_t>(n));
  for (image::IntPoint& p : s.polyline) {
    int32_t x = 0, y = 0;
    r.Int32(x);
    r.Int32(y);
    p = {x, y};
  }
  if (!r.ok()) return false;
  e = std::move(s);
  return true;
}

}  // namespace

std::string FormatFftOutlines(const FftOutlines& o) {
  BinaryWriter w;
  WriteSection(w, o.mirror);
  WriteSection(w, o.sidelobe);
  WriteSection(w, o.obstruction);
  return w.bytes();
}

bool ParseFftOutlines(const std::string& bytes, FftOutlines& outlines, std::string* reason) {
  BinaryReader r(bytes);
  FftOutlines o;
  if (!ReadSection(r, o.mirror) || !ReadSection(r, o.sidelobe)) {
    if (reason) *reason = "the file ends inside an outline";
    return false;
  }
  // The obstruction is optional when reading, though FormatFftOutlines writes it every time; a
  // file that ends after two sections is valid.
  if (r.remaining() > 0) {
    if (!ReadSection(r, o.obstruction)) {
      if (reason) *reason = "the file ends inside the obstruction";
      return false;
    }
    o.hasObstruction = true;
  }
  outlines = std::move(o);
  return true;
}

bool SaveFftOutlines(const std::string& path, const FftOutlines& outlines, std::string* error) {
  return WriteFileAtomically(path, FormatFftOutlines(outlines), error);
}

bool ReadFftOutlines(const std::string& path, FftOutlines& outlines, std::string* error) {
  std::string bytes;
  // Parsing runs only after a successful read, so error receives the message of the step that
  // failed.
  return ReadWholeFile(path, kMaxOutlineFileBytes, bytes, error) &&
         ParseFftOutlines(bytes, outlines, error);
}

}  // namespace qm::fourier
