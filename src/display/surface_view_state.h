// The scene settings of the 3-D surface view and its mouse rules: rotation, pan and zoom
// by dragging, the automatic spin after a fast release, the projection, flips, overlay,
// wall profiles, background colour and the lighting parameters.
//
// A plain model: the session owns one, forwards mouse input and commands to it and carries
// out what it reports (redraw, start or stop the 33 ms spin timer, show a status text).
// Settings are read and written through SurfaceSettings, which the session implements over
// its own store.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "display/colour_scale.h"
#include "display/surface_mesh.h"

namespace qm::display {

//! The part of the settings store the 3-D view reads and writes. Section and value names
//! are compared without regard to letter case by the store.
class SurfaceSettings {
 public:
  virtual ~SurfaceSettings() = default;
  virtual int GetInt(const std::string& section, const std::string& value, int fallback) const = 0;
  virtual std::string GetText(const std::string& section, const std::string& value,
                              const std::string& fallback) const = 0;
  virtual void SetInt(const std::string& section, const std::string& value, int v) = 0;
  virtual void SetText(const std::string& section, const std::string& value,
                       const std::string& text) = 0;
};

//! SurfaceSettings over any store with the same four operations (the session's settings
//! store), without display/ depending on it.
template <class Store>
class SurfaceSettingsOver : public SurfaceSettings {
 public:
  explicit SurfaceSettingsOver(Store& store) : store_(store) {}
  int GetInt(const std::string& section, const std::string& value, int fallback) const override {
    return store_.GetInt(section, value, fallback);
  }
  std::string GetText(const std::string& section, const std::string& value,
                      const std::string& fallback) const override {
    return store_.GetText(section, value, fallback);
  }
  void SetInt(const std::string& section, const std::string& value, int v) override {
    store_.SetInt(section, value, v);
  }
  void SetText(const std::string& section, const std::string& value,
               const std::string& text) override {
    store_.SetText(section, value, text);
  }

 private:
  Store& store_;
};

//! The eleven lighting and material parameters, each 0 … 100: light X, Y, Z; light ambient,
//! diffuse, specular; material ambient, diffuse, specular; shininess; emission.
inline constexpr int kLightParamCount = 11;
using LightParams = std::array<int, kLightParamCount>;
inline constexpr LightParams kDefaultLightParams{60, 100, 50, 15, 70, 100, 100, 100, 100, 100, 0};
//! Index of each parameter in LightParams.
enum LightParam : int {
  kLightX = 0,
  kLightY,
  kLightZ,
  kLightAmbient,
  kLightDiffuse,
  kLightSpecular,
  kMaterialAmbient,
  kMaterialDiffuse,
  kMaterialSpecular,
  kShininess,
  kEmission,
};

//! Settings section and value names of the lighting parameters ("Light", "p1" … "p11").
inline constexpr const char* kLightSection = "Light";
std::string LightValueName(int parameter);
//! Reads "Light"/"p1" … "p11" (defaults kDefaultLightParams), each clamped to 0 … 100.
LightParams ReadLightParams(const SurfaceSettings& settings);
//! Writes all eleven parameters at once.
void WriteLightParams(SurfaceSettings& settings, const LightParams& params);

//! An opaque colour with 8-bit components.
struct Rgb8 {
  int r = 0;
  int g = 0;
  int b = 0;
  friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

enum class SurfaceMouseButton { kLeft, kRight };

//! The projection of the view for a client area of cx × cy pixels.
struct SurfaceProjection {
  bool orthographic = false;
  double aspect = 1;  // max(cx/cy, cy/cx), never below 1
  // Orthographic box: x from −500 aspect to 500 aspect, y from −500 to 500.
  double left = 0, right = 0, bottom = 0, top = 0;
  double fieldOfView = 45;  // degrees, perspective
  double zNear = 1;
  double zFar = 10000;
};

class SurfaceViewState {
 public:
  static constexpr double kDragFactor = 0.025;    // degrees (or scene units) per pixel
  static constexpr double kZoomFactor = 20;       // translateZ per unit of drag
  static constexpr double kSpinThreshold = 0.25;  // degrees per step
  static constexpr int kSpinIntervalMs = 33;
  //! Settings of the wall profiles; read as "Profiles_on_3D", written as "profiles_on_3D".
  static constexpr const char* kDrawSection = "Draw";
  static constexpr const char* kWallProfilesReadName = "Profiles_on_3D";
  static constexpr const char* kWallProfilesWriteName = "profiles_on_3D";

  SurfaceViewState() = default;
  //! The start-up state with the wall profiles ("Draw"/"Profiles_on_3D", default 1) and the
  //! lighting parameters taken from the settings.
  explicit SurfaceViewState(const SurfaceSettings& settings);

  // ---- Scene settings --------------------------------------------------------------------
  double rotationX = 25;   // degrees, about the scene's x axis; kept in −360 … 360
  double rotationY = -15;  // degrees, then about its y axis
  double spinRateX = 0;    // degrees per step: the last drag speed
  double spinRateY = 0;
  double translateX = 0;  // scene units: camera offset
  double translateY = 0;
  double translateZ = 0;    // set to −1.5 × the mesh's y extent by every rebuild
  double fieldOfView = 45;  // degrees
  bool orthographic = false;
  bool lockXRotation = false;  // "Lock X Rotation": rotationX held at 90
  bool viewFlipLeftRight = false;
  bool viewFlipTopBottom = false;
  bool gridOverlay = false;  // "Shaded Grid Overlay"
  bool wallProfiles = true;  // "Draw Profiles On 3D "
  Rgb8 backgroundColour;     // black
  LightParams lightParams = kDefaultLightParams;
  bool rebuildNeeded = true;  // set by every option that changes the mesh

  // ---- Mouse ------------------------------------------------------------------------------
  //! A button press: stops the spin, zeroes both rates and starts dragging from (x, y);
  //! the right button drags in zoom mode. The caller redraws and captures the mouse.
  void ButtonDown(SurfaceMouseButton button, int x, int y);
  //! Moving the mouse. While dragging, dX = 0.025 × (y − last y) and dY = 0.025 × (x − last x)
  //! become the spin rates. With Ctrl: pan (translateX += dY, translateY −= dX). In zoom
  //! mode: translateZ += 20 × (dX + dY). Else rotate: the angles are normalised, the
  //! horizontal rate is negated while the model is upside down (90 < |rotationX| < 270),
  //! and the rates are added (with the lock, rotationX stays 90). Returns true when the
  //! view changed and must be redrawn; not dragging returns false.
  bool MouseMove(int x, int y, bool ctrl);
  //! Text of the status bar's third pane after a rotation: "%lf %lf" of the two angles.
  std::string RotationStatusText() const;
  //! True when the last MouseMove rotated the model (the status text then changes).
  bool lastMoveRotated() const { return lastMoveRotated_; }
  //! A button release ends the drag. After the left button the spin runs on when either
  //! rate exceeds 0.25 in magnitude; returns whether the spin timer runs now.
  bool ButtonUp(SurfaceMouseButton button);
  //! One tick of the spin timer: normalise, add the rates (the lock holds rotationX).
  void SpinStep();
  bool spinning() const { return spinning_; }
  bool dragging() const { return dragging_; }
  bool zooming() const { return zoom_; }

  //! Adds or subtracts 360 until both angles lie within −360 … 360; with the lock
  //! rotationX becomes 90.
  void NormaliseAngles();

  // ---- Commands ---------------------------------------------------------------------------
  //! "Perspective/Orthographics Projection"; its menu check shows perspective.
  void ToggleProjection() { orthographic = !orthographic; }
  bool PerspectiveChecked() const { return !orthographic; }
  void ToggleLockXRotation();
  void ToggleFlipLeftRight() { viewFlipLeftRight = !viewFlipLeftRight; }
  void ToggleFlipTopBottom() { viewFlipTopBottom = !viewFlipTopBottom; }
  //! "Shaded Grid Overlay": the overlay is part of the mesh, so the mesh is rebuilt.
  void ToggleGridOverlay();
  //! "Draw Profiles On 3D ": rebuilds the mesh and writes "Draw"/"profiles_on_3D" (0/1).
  void ToggleWallProfiles(SurfaceSettings& settings);
  //! "3D Background Color" after OK in the colour dialog; components clamped to 0 … 255.
  void SetBackgroundColour(Rgb8 colour);
  //! The colour options of the surface, which live with the colour scale; each marks the
  //! mesh for rebuilding (its colours are compiled with it).
  void TogglePolygonMode(ColourScale& scale);
  void ToggleGreyShading(ColourScale& scale);
  void ToggleGreyLimit(ColourScale& scale);

  //! After a rebuild: the camera distance from the new ranges, the flag cleared.
  void MeshRebuilt(const SurfaceRanges& ranges);

  //! Projection for a client area of cx × cy pixels (a zero size is taken as 1).
  SurfaceProjection Projection(int cx, int cy) const;

 private:
  bool dragging_ = false;
  bool zoom_ = false;
  bool spinning_ = false;
  bool lastMoveRotated_ = false;
  int lastX_ = 0;
  int lastY_ = 0;
};

}  // namespace qm::display
