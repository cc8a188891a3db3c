/*
 * Carries three positive numbers between the stored settings, HeightValues and the texts of the
 * edit boxes. Reading the settings is forgiving and replaces each bad value by its default on its
 * own, whereas the dialog is all or nothing: one bad field yields a message and no values. Saving
 * goes through the same Parse as applying, so both accept the same input.
 */
#include "display/height_dialog_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/text_format.h"

namespace qm::display {
namespace {

constexpr const char* kWaveLimitDefaultText = ".125";
constexpr const char* kBackWallDefaultText = ".125";

// Writes `value` just on success, so a caller's preset survives a text that does not scan, is
// infinite or NaN, or is zero or negative.
bool PositiveNumber(const std::string& text, double& value) {
  double v = 0;
  if (!ScanDouble(text, v) || !std::isfinite(v) || !(v > 0)) return false;
  value = v;
  return true;
}

double StoredPositive(const std::string& text, double fallback) {
  double v = fallback;
  return PositiveNumber(text, v) ? v : fallback;
}

std::string FieldError(const char* label) {
  return CFormat("\"%s\" must be a positive number.", label);
}

// The integer the settings keep of the surface scale, truncated and kept within int.
int StoredScale(double scale) {
  const double t = std::trunc(scale);
  // Compared as double before the cast, because converting an out-of-range double to int is
  // undefined. 200.9 gives 200 and 1e12 gives the largest int.
  if (t >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  return static_cast<int>(t);
}

}  // namespace

HeightValues ReadHeightValues(const SurfaceSettings& settings) {
  HeightValues v;
  // The fallback passed in is the member's own initial value from HeightValues.
  v.waveLimit = StoredPositive(
      settings.GetText(kHeightScaleSection, kHeightWaveLimitName, kWaveLimitDefaultText),
      v.waveLimit);
  v.backWallScale = StoredPositive(
      settings.GetText(kHeightBackWallSection, kHeightBackWallName, kBackWallDefaultText),
      v.backWallScale);
  const int scale = settings.GetInt(kHeightScaleSection, kHeightSurfaceScaleName, 200);
  // A stored zero or negative scale leaves the 200 that HeightValues starts with.
  if (scale > 0) v.surfaceScale = scale;
  return v;
}

void RescaleColourLimits(double& colourFloor, double& colourTop, double oldScale, double newScale) {
  // Written as a negation so that a NaN scale returns here too. Going from 200 to 400 doubles both
  // limits.
  if (!(oldScale > 0)) return;
  const double factor = newScale / oldScale;
  colourFloor *= factor;
  colourTop *= factor;
}

HeightDialogModel::HeightDialogModel(const HeightValues& values)
    : waveLimitText(CFormat("%lf", values.waveLimit)),
      surfaceScaleText(std::to_string(StoredScale(values.surfaceScale))),
      backWallScaleText(CFormat("%lf", values.backWallScale)) {}

HeightDialogModel::Parsed HeightDialogModel::Parse() const {
  Parsed parsed;
  HeightValues v;
  // The fields are tested in this order and the first bad one ends the chain, so the message names
  // a single field. Exactly one of `values` and `error` is filled.
  if (!PositiveNumber(waveLimitText, v.waveLimit)) {
    parsed.error = FieldError(kWaveLimitLabel);
  } else if (!PositiveNumber(surfaceScaleText, v.surfaceScale)) {
    parsed.error = FieldError(kSurfaceScaleLabel);
  } else if (!PositiveNumber(backWallScaleText, v.backWallScale)) {
    parsed.error = FieldError(kBackWallLabel);
  } else {
    parsed.values = v;
  }
  return parsed;
}

std::string HeightDialogModel::SaveAsDefault(SurfaceSettings& settings) const {
  // All three fields are parsed before the first write, so a bad field cannot leave the settings
  // half updated.
  const Parsed parsed = Parse();
  if (!parsed.values) return parsed.error;
  const HeightValues& v = *parsed.values;
  settings.SetText(kHeightScaleSection, kHeightWaveLimitName, CFormat("%lf", v.waveLimit));
  settings.SetInt(kHeightScaleSection, kHeightSurfaceScaleName, StoredScale(v.surfaceScale));
  settings.SetText(kHeightBackWallSection, kHeightBackWallName, CFormat("%lf", v.backWallScale));
  return {};
}

}  // namespace qm::display
