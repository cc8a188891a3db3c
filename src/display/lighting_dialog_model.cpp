/*
 * Turns slider scrolls and preset buttons into changes of the light parameters. The state exists
 * twice: params_ is what the view draws with, and values_ is what the sliders show. Scroll and
 * ApplyPreset set both through Apply and finish with one Commit, which saves the view's copy and
 * then asks for a redraw. The remembered light Z links slider, Metal and High Glaze.
 */
#include "display/lighting_dialog_model.h"

#include <algorithm>
#include <utility>

#include "base/text_format.h"

namespace qm::display {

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
      // As large as the whole slider range, so after the clamp below it reaches 0 from every
      // in-range position; kEnd reaches 100 likewise.
      value -= 100;
      break;
    case SliderAction::kEnd:
      value += 100;
      break;
    case SliderAction::kThumb:
      value = thumbPosition;
      break;
  }
  // Steps may overshoot: 95 plus a page of 20 is 115 and ends at 100. Thumb positions are limited
  // here as well.
  value = std::clamp(value, kSliderMin, kSliderMax);
  Apply(parameter, value);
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
  // Must run before Apply overwrites the Z. With Z at 30, Metal sets 100 and a following High
  // Glaze returns to 30.
  if (preset == LightPreset::kMetal) rememberedZ_ = params_[kLightZ];
  const int z = row->lightZ == kRememberedZ ? rememberedZ_ : row->lightZ;
  Apply(kLightZ, std::clamp(z, kSliderMin, kSliderMax));
  Apply(kMaterialDiffuse, row->materialDiffuse);
  Apply(kMaterialSpecular, row->materialSpecular);
  Apply(kShininess, std::clamp(row->shininess, kSliderMin, kSliderMax));
  // These bypass Apply on purpose of the row's flag: params_, and with it the saved settings,
  // keeps its X and Y. The next step of either slider starts from the reset position and then sets
  // both copies.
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

// Neither checks the index nor clamps the value; callers pass a valid parameter and a value
// already in slider range.
void LightingDialogModel::Apply(int parameter, int value) {
  values_[static_cast<size_t>(parameter)] = value;
  params_[static_cast<size_t>(parameter)] = value;
}

void LightingDialogModel::Commit() {
  WriteLightParams(settings_, params_);
  // Calling an empty std::function would throw, and the constructor's default redraw is empty.
  if (redraw_) redraw_();
}

}  // namespace qm::display
