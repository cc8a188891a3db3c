/*
 * Keeps the colour range in step with the spinner position and the Auto box. The position (step
 * index and decade exponent) is kept apart from the range, so it survives Auto mode, and
 * TakeStepValue turns it back into a range and text. Spin and ClickAuto return how soon the caller
 * must recompute.
 */
#include "display/colour_scale.h"

#include <cmath>

#include "base/text_format.h"

namespace qm::display {

double ColourScale::scaleDecade() const {
  // One power instead of repeated × 10 and × 0.1, so that a walk down and back up lands on
  // the same range.
  return std::pow(10.0, decadeExponent_);
}

double ColourScale::StepValue() const {
  return scaleDecade() * kSteps[static_cast<std::size_t>(stepIndex_)];
}

// At step 0.25 in decade 1 the range becomes 0.25 and the text "0.025000".
void ColourScale::TakeStepValue() {
  colourRange_ = StepValue();
  scaleText_ = CFormat("%6.6lf", colourRange_ * 0.1);
}

ScaleRecompute ColourScale::Spin(int delta) {
  if (IsAuto()) {
    autoChecked_ = false;
  } else if (delta < 0) {
    // Going up from 1.0 gives 0.125 in the next decade, 1.25; going down from 0.125 gives 1.0 in
    // the decade below, 0.1.
    if (++stepIndex_ > 3) {
      stepIndex_ = 0;
      ++decadeExponent_;
    }
  } else {
    if (--stepIndex_ < 0) {
      stepIndex_ = 3;
      --decadeExponent_;
    }
  }
  TakeStepValue();
  return ScaleRecompute::kDebounced;
}

ScaleRecompute ColourScale::ClickAuto() {
  if (!IsAuto()) {
    // The text keeps its old interval until ShowContourInterval replaces it.
    colourRange_ = 0;
    autoChecked_ = true;
    return ScaleRecompute::kImmediate;
  }
  autoChecked_ = false;
  TakeStepValue();
  return ScaleRecompute::kDebounced;
}

void ColourScale::ShowContourInterval(double interval) {
  if (IsAuto()) scaleText_ = CFormat("%6.6lf", interval);
}

void ColourScale::TogglePolygonMode() {
  polygonMode_ =
      polygonMode_ == PolygonMode::kSolid ? PolygonMode::kWireFrame : PolygonMode::kSolid;
}

SurfaceColourScale ColourScale::MakeSurfaceColourScale(double colourFloor, double colourTop,
                                                       double waveLimit,
                                                       double surfaceScale) const {
  SurfaceColourScale s;
  s.colourFloor = colourFloor;
  s.colourTop = colourTop;
  s.greyShading = greyShading_;
  s.polygonMode = polygonMode_;
  s.greyLimit = greyLimit_;
  s.waveLimit = waveLimit;
  s.surfaceScale = surfaceScale;
  return s;
}

}  // namespace qm::display
