/*
 * Turns the texts and slider moves of the height and lighting dialogs into checked numbers, and
 * stores them in the settings. Height texts are parsed together: one bad field yields an error
 * message and no values, so saving writes nothing. On the lighting side, slider moves and presets
 * pass through Apply, which sets both the dialog's own copy and the parameters the renderer state
 * is fed from, and end in one Commit that stores the parameters and then asks for a redraw.
 */
#include "display/surface_dialogs.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/text_format.h"

namespace qm::display {
namespace {

constexpr const char* kWaveLimitDefaultText = ".125";
constexpr const char* kBackWallDefaultText = ".125";

// Writes `value` only on success, so a default held by the caller survives unreadable text, zero,
// negative numbers and infinities.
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
  // 200.9 becomes 200. The limit is tested before the cast because converting a double outside the
  // range of int is undefined.
  const double t = std::trunc(scale);
  if (t >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  return static_cast<int>(t);
}

}  // namespace

// The three fields fall back one by one: an unusable stored value leaves the HeightValues default
// for that field and does not affect the others.
HeightValues ReadHeightValues(const SurfaceSettings& settings) {
  HeightValues v;
  v.waveLimit = StoredPositive(
      settings.GetText(kHeightScaleSection, kHeightWaveLimitName, kWaveLimitDefaultText),
      v.waveLimit);
  v.backWallScale = StoredPositive(
      settings.GetText(kHeightBackWallSection, kHeightBackWallName, kBackWallDefaultText),
      v.backWallScale);
  const int scale = settings.GetInt(kHeightScaleSection, kHeightSurfaceScaleName, 200);
  if (scale > 0) v.surfaceScale = scale;
  return v;
}

// The limits are waves × scale, so a new scale multiplies both: −100 … 100 at scale 200 becomes
// −200 … 200 at 400, and the same waves keep their colours. An old scale that is zero, negative or
// not a number leaves them alone.
void RescaleColourLimits(double& colourFloor, double& colourTop, double oldScale, double newScale) {
  if (!(oldScale > 0)) return;
  const double factor = newScale / oldScale;
  colourFloor *= factor;
  colourTop *= factor;
}

HeightDialogModel::HeightDialogModel(const HeightValues& values)
    : waveLimitText(CFormat("%lf", values.waveLimit)),
      surfaceScaleText(std::to_string(StoredScale(values.surfaceScale))),
      backWallScaleText(CFormat("%lf", values.backWallScale)) {}

// Reports the first bad field in the order tested. The result holds values only when all three
// fields pass, otherwise an error.
HeightDialogModel::Parsed HeightDialogModel::Parse() const {
  Parsed parsed;
  HeightValues v;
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

// An empty string means success; on an error no setting has been touched.
std::string HeightDialogModel::SaveAsDefault(SurfaceSettings& settings) const {
  const Parsed parsed = Parse();
  if (!parsed.values) return parsed.error;
  const HeightValues& v = *parsed.values;
  settings.SetText(kHeightScaleSection, kHeightWaveLimitName, CFormat("%lf", v.waveLimit));
  settings.SetInt(kHeightScaleSection, kHeightSurfaceScaleName, StoredScale(v.surfaceScale));
  settings.SetText(kHeightBackWallSection, kHeightBackWallName, CFormat("%lf", v.backWallScale));
  return {};
}

LightingDialogModel::LightingDialogModel(LightParams& params, SurfaceSettings& settings,
                                         std::function<void()> redraw)
    : params_(params),
      settings_(settings),
      redraw_(std::move(redraw)),
      values_(params),
      rememberedZ_(params[kLightZ]) {}

std::string LightingDialogModel::NumberText(int parameter) const {
  return CFormat("%d", SliderValue(parameter));
}

bool LightingDialogModel::Scroll(int parameter, SliderAction action, int thumbPosition) {
  if (parameter < 0 || parameter >= kLightParamCount) return false;
  int value = values_[static_cast<size_t>(parameter)];
  switch (action) {
    case SliderAction::kLineUp:
      value -= 1;
      break;
    case SliderAction::kLineDown:
      value += 1;
      break;
    case SliderAction::kPageUp:
      value -= 20;
      break;
    case SliderAction::kPageDown:
      value += 20;
      break;
    case SliderAction::kHome:
      // A relative step of 100, like the line and page steps; the clamp below keeps the result on
      // the slider.
      value -= 100;
      break;
    case SliderAction::kEnd:
      value += 100;
      break;
    case SliderAction::kThumb:
      value = thumbPosition;
      break;
  }
  value = std::clamp(value, kSliderMin, kSliderMax);
  Apply(parameter, value);
  // Remembers a z set by hand, so that a preset whose row holds kRememberedZ can bring it back.
  if (parameter == kLightZ) rememberedZ_ = value;
  Commit();
  return true;
}

bool LightingDialogModel::ScrollSlider(int sliderId, SliderAction action, int thumbPosition) {
  for (const LightSliderRow& row : kLightSliderRows)
    if (row.sliderId == sliderId) return Scroll(row.parameter, action, thumbPosition);
  return false;
}

void LightingDialogModel::ApplyPreset(LightPreset preset) {
  const auto row = std::find_if(kLightPresetRows.begin(), kLightPresetRows.end(),
                                [&](const LightPresetRow& r) { return r.preset == preset; });
  if (row == kLightPresetRows.end()) return;
  // Has to happen before Apply overwrites z, or the value to come back to would be lost.
  if (preset == LightPreset::kMetal) rememberedZ_ = params_[kLightZ];
  const int z = row->lightZ == kRememberedZ ? rememberedZ_ : row->lightZ;
  Apply(kLightZ, std::clamp(z, kSliderMin, kSliderMax));
  Apply(kMaterialDiffuse, row->materialDiffuse);
  Apply(kMaterialSpecular, row->materialSpecular);
  Apply(kShininess, std::clamp(row->shininess, kSliderMin, kSliderMax));
  if (row->resetsLightXY) {
    values_[kLightX] = kDefaultLightParams[kLightX];
    values_[kLightY] = kDefaultLightParams[kLightY];
  }
  Commit();
}

std::optional<LightPreset> LightingDialogModel::PresetForButton(int buttonId) {
  for (const LightPresetRow& row : kLightPresetRows)
    if (row.buttonId == buttonId) return row.preset;
  return std::nullopt;
}

// Does no range check, saving or redrawing: callers pass a valid index, and several calls can
// share one Commit.
void LightingDialogModel::Apply(int parameter, int value) {
  values_[static_cast<size_t>(parameter)] = value;
  params_[static_cast<size_t>(parameter)] = value;
}

void LightingDialogModel::Commit() {
  WriteLightParams(settings_, params_);
  // Calling an empty std::function throws, so a model without a redraw callback is allowed for
  // here.
  if (redraw_) redraw_();
}

}  // namespace qm::display
