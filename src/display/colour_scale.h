// The display-scale state of the session and the rules of the "Color Scale" panel group:
// the colour range with its stepping spinner and "Auto" box, units, surface-or-wavefront,
// the grey limit, rainbow-or-grey shading and solid-or-wire-frame drawing.
//
// A plain model: the session owns one, forwards the panel's notifications and commands to
// it and carries out what the returned ScaleRecompute asks for (the debounce timer belongs
// to the session's view).
#pragma once

#include <array>
#include <string>

#include "display/surface_colour.h"

namespace qm::display {

//! What the session must do after a change of the colour range.
enum class ScaleRecompute {
  kNone,
  //! (Re)start the one-shot ColourScale::kRecomputeDelayMs timer; when it fires, recompute
  //! the display (rebuild the 3-D scene when a 3-D display is active, then the statistics,
  //! then redraw). A burst of spinner clicks thus costs one recomputation.
  kDebounced,
  //! Recompute the display at once, as the timer would.
  kImmediate,
};

class ColourScale {
 public:
  //! The step list; the spinner walks it and wraps into the next decade.
  static constexpr std::array<double, 4> kSteps{0.125, 0.25, 0.5, 1.0};
  static constexpr int kRecomputeDelayMs = 1000;
  //! Text of the scale edit box while nothing else was written into it (start-up).
  static constexpr const char* kAutoText = "Auto";

  //! Full span of the colour scale in waves; the scale runs from −range/2 to +range/2.
  //! 0 means "Auto": the span is taken from the data.
  double colourRange() const { return colourRange_; }
  bool IsAuto() const { return colourRange_ == 0; }
  //! Position in kSteps, 0 … 3.
  int scaleStepIndex() const { return stepIndex_; }
  //! The power of ten that multiplies the step list (1 at start-up).
  double scaleDecade() const;
  //! scaleDecade × kSteps[scaleStepIndex]: the range the spinner sets.
  double StepValue() const;

  //! State of the "Auto" check box (checked at start-up).
  bool autoChecked() const { return autoChecked_; }
  //! Text of the scale edit box: "Auto" at start-up, the contour interval (range × 0.1,
  //! "%6.6lf") after a spinner step, or the interval the contour view wrote in Auto mode.
  const std::string& scaleText() const { return scaleText_; }

  //! A notification of the "Scale in Waves" spinner. With a fixed range, a negative delta
  //! (the up arrow) moves one step up (from the last step to the first of the next decade),
  //! any other delta one step down (from the first step to the last of the decade below).
  //! In Auto the position stays and Auto is turned off instead. Either way the range becomes
  //! StepValue() and the edit box shows the contour interval. Returns kDebounced.
  ScaleRecompute Spin(int delta);
  //! A click on the "Auto" box. With a fixed range: Auto on (range 0, box checked), returns
  //! kImmediate. In Auto: the box is cleared and the range becomes StepValue() with no step,
  //! as Spin does; returns kDebounced.
  ScaleRecompute ClickAuto();
  //! In Auto the contour view writes its own contour interval (waves, "%6.6lf") into the
  //! edit box. Ignored with a fixed range.
  void ShowContourInterval(double interval);
  //! Sets the range directly, leaving the box, the text and the step position alone: for a
  //! display that needs a fixed scale for one build and restores the old range afterwards.
  void SetColourRange(double range) { colourRange_ = range; }

  // ---- The other controls of the group ----------------------------------------------------

  //! "waves" (true) or "nm" (false) radio buttons: units of the numbers shown.
  bool unitsWaves() const { return unitsWaves_; }
  void SetUnitsWaves(bool waves) { unitsWaves_ = waves; }
  //! "Surface" check box: show the surface error (half the wavefront error).
  bool surfaceMode() const { return surfaceMode_; }
  void ToggleSurfaceMode() { surfaceMode_ = !surfaceMode_; }
  //! "3D Grey Limit" check box.
  bool greyLimit() const { return greyLimit_; }
  void ToggleGreyLimit() { greyLimit_ = !greyLimit_; }
  //! Grey (true) or rainbow (false) 3-D surface; "Use ranbow shading" toggles it.
  bool greyShading() const { return greyShading_; }
  void ToggleGreyShading() { greyShading_ = !greyShading_; }
  //! The menu check mark of "Use ranbow shading": shown while the surface is in colour.
  bool RainbowShadingChecked() const { return !greyShading_; }
  //! Solid or wire-frame 3-D surface; "Solid 3d or Wire Frame" toggles it.
  PolygonMode polygonMode() const { return polygonMode_; }
  void TogglePolygonMode();
  //! The menu check mark of "Solid 3d or Wire Frame": shown in wire-frame mode.
  bool WireFrameChecked() const { return polygonMode_ == PolygonMode::kWireFrame; }

  //! Vertical shift of the profile plot, waves.
  double profileOffset() const { return profileOffset_; }
  //! A notification of the "Scale Offset" spinner (the session forwards it only in the
  //! profile display): subtracts 0.001 × delta from the offset.
  void SpinProfileOffset(int delta) { profileOffset_ -= 0.001 * delta; }

  //! The colour scale of the 3-D surface from these settings and the limits the 3-D view
  //! computed (displayed units, waves × surfaceScale) and the "Height" values.
  SurfaceColourScale MakeSurfaceColourScale(double colourFloor, double colourTop, double waveLimit,
                                            double surfaceScale) const;

 private:
  void TakeStepValue();

  double colourRange_ = 0;
  int stepIndex_ = 0;
  int decadeExponent_ = 0;  // scaleDecade = 10^decadeExponent_, kept exact
  bool autoChecked_ = true;
  std::string scaleText_ = kAutoText;
  bool unitsWaves_ = true;
  bool surfaceMode_ = false;
  bool greyLimit_ = false;
  bool greyShading_ = false;
  PolygonMode polygonMode_ = PolygonMode::kWireFrame;
  double profileOffset_ = 0;
};

}  // namespace qm::display
