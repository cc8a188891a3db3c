/*
 * Converts between the spin positions, edit texts and numeric settings of the low-pass and edge
 * margin controls, using stateless functions that depend only on their arguments.
 */
#include "wavefront/wavefront_controls.h"

#include <algorithm>
#include <cmath>

#include "base/text_format.h"

namespace qm::wavefront {

std::string LowPassEditText(int position) {
  if (position >= 100) return "off";
  if (position <= 0) return ".001";
  return CFormat("%4.2lf", position * 0.01);
}

LowPassSetting ParseLowPassText(std::string_view text, bool removeAverageOnly) {
  LowPassSetting s;
  s.removeAverageOnly = removeAverageOnly;
  // The search is case-sensitive, but "OFF" is rejected by the number scan below with the same
  // outcome.
  if (text.find("off") != std::string_view::npos) return s;
  double sigma = 0;
  if (!ScanDouble(text, sigma) || std::isnan(sigma)) return s;
  s.enabled = true;
  s.sigma = sigma;
  return s;
}

int StepEdgeIgnoreOutside(int current, int delta) {
  return std::max(0, current + delta);
}

int StepEdgeIgnoreCenter(int current, int delta) {
  return std::max(0, current - delta);
}

double EdgeScale(double outlineRadiusX, int edgeIgnoreOutside) {
  if (outlineRadiusX == 0) return 1.0;
  return (outlineRadiusX - edgeIgnoreOutside) / outlineRadiusX;
}

// rx + ry is the mean diameter in pixels, so the quotient is millimetres per pixel: 5 pixels at
// 200 mm and radii of 100 give "- 5.000mm".
std::string EdgeIgnoreOutsideText(int edgeIgnoreOutside, double diameterMm, double rx, double ry) {
  return CFormat("-%6.3fmm", edgeIgnoreOutside * diameterMm / (rx + ry));
}

std::string EdgeIgnoreCenterText(int edgeIgnoreCenter, double diameterMm, double rx, double ry) {
  return CFormat("%6.3f mm", edgeIgnoreCenter * diameterMm / (rx + ry));
}

}  // namespace qm::wavefront
