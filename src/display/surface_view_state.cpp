/*
 * Holds the state of the 3-D view and turns mouse input, spin ticks and commands into changes of
 * it. ButtonDown sets the reference point, MouseMove converts the distance from it into rates and
 * applies them, and ButtonUp decides whether SpinStep should go on applying the last rates.
 * Options compiled into the mesh raise rebuildNeeded, which MeshRebuilt clears once new ranges
 * exist. Projection derives its numbers afresh from the current settings and the window size.
 */
#include "display/surface_view_state.h"

#include <algorithm>
#include <cmath>

#include "base/text_format.h"

namespace qm::display {
namespace {

// Brings an angle into −360 … 360 the way repeated steps of 360 would (720 becomes 360,
// 365 becomes 5), in one step whatever its size.
double NormaliseAngle(double a) {
  if (a > 360) {
    a = std::fmod(a, 360.0);
    // fmod keeps the sign of its first argument, so only a whole multiple of 360 lands on 0 here;
    // 725 gives 5.
    if (a <= 0) a += 360;
  } else if (a < -360) {
    a = std::fmod(a, 360.0);
    // For −720 fmod returns −0, which still passes this test and becomes −360.
    if (a >= 0) a -= 360;
  }
  return a;
}

}  // namespace

std::string LightValueName(int parameter) {
  return "p" + std::to_string(parameter + 1);
}

LightParams ReadLightParams(const SurfaceSettings& settings) {
  LightParams params = kDefaultLightParams;
  // params[i] still holds the default when it is passed as the fallback, so a missing value keeps
  // it; a stored 130 becomes 100.
  for (int i = 0; i < kLightParamCount; ++i)
    params[i] = std::clamp(settings.GetInt(kLightSection, LightValueName(i), params[i]), 0, 100);
  return params;
}

void WriteLightParams(SurfaceSettings& settings, const LightParams& params) {
  for (int i = 0; i < kLightParamCount; ++i)
    settings.SetInt(kLightSection, LightValueName(i), params[i]);
}

SurfaceViewState::SurfaceViewState(const SurfaceSettings& settings)
    : wallProfiles(settings.GetInt(kDrawSection, kWallProfilesReadName, 1) != 0),
      lightParams(ReadLightParams(settings)) {}

void SurfaceViewState::ButtonDown(SurfaceMouseButton button, int x, int y) {
  spinning_ = false;
  spinRateX = 0;
  spinRateY = 0;
  lastX_ = x;
  lastY_ = y;
  dragging_ = true;
  zoom_ = button == SurfaceMouseButton::kRight;
}

bool SurfaceViewState::MouseMove(int x, int y, bool ctrl) {
  lastMoveRotated_ = false;
  if (!dragging_) return false;
  // The axes cross over: vertical mouse travel turns the model about x, horizontal travel about y.
  const double dX = kDragFactor * (y - lastY_);
  const double dY = kDragFactor * (x - lastX_);
  spinRateX = dX;
  spinRateY = dY;
  if (ctrl) {
    translateX += dY;
    translateY -= dX;
  } else if (zoom_) {
    translateZ += kZoomFactor * (dX + dY);
  } else {
    NormaliseAngles();
    // Upside down the horizontal drag would turn the model against the mouse.
    const double tilt = std::abs(rotationX);
    // One range is enough because the angles were just normalised. The stored rate itself is
    // negated, so a spin after release continues in the direction of the drag.
    if (tilt > 90 && tilt < 270) spinRateY = -spinRateY;
    rotationX += spinRateX;
    rotationY += spinRateY;
    if (lockXRotation) rotationX = 90;
    lastMoveRotated_ = true;
  }
  // Moving the reference point makes each rate cover one move event only, so the spin speed comes
  // from the last move: 11 pixels give 0.275 and spin on, 9 give 0.225 and stop.
  lastX_ = x;
  lastY_ = y;
  return true;
}

std::string SurfaceViewState::RotationStatusText() const {
  return CFormat("%lf %lf", rotationX, rotationY);
}

bool SurfaceViewState::ButtonUp(SurfaceMouseButton button) {
  if (button == SurfaceMouseButton::kLeft)
    spinning_ = std::abs(spinRateY) > kSpinThreshold || std::abs(spinRateX) > kSpinThreshold;
  dragging_ = false;
  zoom_ = false;
  return spinning_;
}

void SurfaceViewState::SpinStep() {
  // Normalising comes before the addition, so an angle may briefly pass 360: 359.9 + 0.3 stays
  // 360.2 until the next tick.
  NormaliseAngles();
  rotationX += spinRateX;
  rotationY += spinRateY;
  if (lockXRotation) rotationX = 90;
}

void SurfaceViewState::NormaliseAngles() {
  rotationX = NormaliseAngle(rotationX);
  rotationY = NormaliseAngle(rotationY);
  if (lockXRotation) rotationX = 90;
}

void SurfaceViewState::ToggleLockXRotation() {
  lockXRotation = !lockXRotation;
  if (lockXRotation) rotationX = 90;
}

void SurfaceViewState::ToggleGridOverlay() {
  gridOverlay = !gridOverlay;
  rebuildNeeded = true;
}

void SurfaceViewState::ToggleWallProfiles(SurfaceSettings& settings) {
  wallProfiles = !wallProfiles;
  rebuildNeeded = true;
  settings.SetInt(kDrawSection, kWallProfilesWriteName, wallProfiles ? 1 : 0);
}

void SurfaceViewState::SetBackgroundColour(Rgb8 colour) {
  backgroundColour = {std::clamp(colour.r, 0, 255), std::clamp(colour.g, 0, 255),
                      std::clamp(colour.b, 0, 255)};
}

void SurfaceViewState::TogglePolygonMode(ColourScale& scale) {
  scale.TogglePolygonMode();
  rebuildNeeded = true;
}

void SurfaceViewState::ToggleGreyShading(ColourScale& scale) {
  scale.ToggleGreyShading();
  rebuildNeeded = true;
}

void SurfaceViewState::ToggleGreyLimit(ColourScale& scale) {
  scale.ToggleGreyLimit();
  rebuildNeeded = true;
}

void SurfaceViewState::MeshRebuilt(const SurfaceRanges& ranges) {
  // This replaces any zoom made by dragging, while the pan in x and y survives.
  translateZ = ranges.translateZ;
  rebuildNeeded = false;
}

SurfaceProjection SurfaceViewState::Projection(int cx, int cy) const {
  SurfaceProjection p;
  // Sizes below 1 are raised to 1 so that neither quotient divides by zero; 800 × 400 gives aspect
  // 2 and an orthographic x range of −1000 to 1000.
  const double w = std::max(1, cx);
  const double h = std::max(1, cy);
  p.orthographic = orthographic;
  p.aspect = std::max(w / h, h / w);
  p.fieldOfView = fieldOfView;
  if (orthographic) {
    p.left = -500 * p.aspect;
    p.right = 500 * p.aspect;
    p.bottom = -500;
    p.top = 500;
    p.zNear = 1;
    p.zFar = 10000;
  } else {
    p.zNear = 10;
    p.zFar = 10000;
  }
  return p;
}

}  // namespace qm::display
