// The wavefront presentation controls of the surface panel: the "Low Pass Filter" edit with
// its spin, and the "Ignore Edge" "Outside" and "Center" spins with their read-only edits.
//
// Pure text and value rules; the session stores the values, sets RefitNeeded and starts the
// timers.
#pragma once

#include <string>
#include <string_view>

#include "wavefront/wavefront_display.h"

namespace qm::wavefront {

//! Text the low-pass spin writes into its edit for spin position `position`: "off" at 100
//! or more, ".001" at 0 or less, otherwise position * 0.01 formatted "%4.2lf" (" 0.05" ...
//! "0.99").
std::string LowPassEditText(int position);

//! The low-pass setting of the edit's text: any text containing "off" disables the filter;
//! otherwise the number at its start ("%lf") is sigma. Text that does not start with a
//! number, or reads as NaN, disables the filter too. `removeAverageOnly` is the image
//! filter mode ("Remove average from image" chosen) and is carried into the setting.
LowPassSetting ParseLowPassText(std::string_view text, bool removeAverageOnly);

//! The "Outside" margin after a spin notification of `delta`: current + delta, at least 0.
int StepEdgeIgnoreOutside(int current, int delta);
//! The "Center" margin after a spin notification of `delta`: current - delta, at least 0.
int StepEdgeIgnoreCenter(int current, int delta);

//! The edge scale the metrics read: (radiusX - edgeIgnoreOutside) / radiusX of the current
//! entry's outline; 1 for an outline without radius.
double EdgeScale(double outlineRadiusX, int edgeIgnoreOutside);

//! Text of the "Ignore Edge" "Outside" edit: "-%6.3fmm" of edgeIgnoreOutside * diameterMm / (rx +
//! ry), the margin in millimetres on the mirror (rx, ry: the current entry's outline radii in
//! pixels).
std::string EdgeIgnoreOutsideText(int edgeIgnoreOutside, double diameterMm, double rx, double ry);
//! Text of the "Ignore Edge" "Center" edit: "%6.3f mm" of edgeIgnoreCenter * diameterMm / (rx +
//! ry).
std::string EdgeIgnoreCenterText(int edgeIgnoreCenter, double diameterMm, double rx, double ry);

}  // namespace qm::wavefront
