// Conversion between an ellipse outline and the plain record a Zernike set keeps of it.
#pragma once

#include "image/ellipse_outline.h"
#include "optics/zernike_set.h"

namespace qm::image {

inline optics::OutlineRecord ToRecord(const EllipseOutline& e) {
  return {e.centreX, e.centreY, e.radiusX, e.radiusY};
}

//! The ellipse of a record, with its polyline; an empty record gives the empty outline.
inline EllipseOutline FromRecord(const optics::OutlineRecord& r) {
  if (r.IsEmpty()) return {};
  return EllipseOutline(r.cx, r.cy, r.rx, r.ry);
}

}  // namespace qm::image
