// The "Graph Properties" dialog of the 3-D view as a model: the eleven lighting and material
// sliders and their presets. The ui binds widgets to it and adds only layout.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "display/surface_view_state.h"

namespace qm::display {

//! One slider row of "Graph Properties".
struct LightSliderRow {
  int parameter;  // index into LightParams
  int sliderId;   // control identifiers of the slider and of the number beside it
  int numberId;
  const char* group;  // group box caption
  const char* label;
};

//! The eleven rows in parameter order.
inline constexpr std::array<LightSliderRow, kLightParamCount> kLightSliderRows{{
    {kLightX, 1012, 1023, "Light Coordinates", "X"},
    {kLightY, 1013, 1024, "Light Coordinates", "Y"},
    {kLightZ, 1014, 1025, "Light Coordinates", "Z"},
    {kLightAmbient, 1009, 1020, "Lighting", "Ambient"},
    {kLightDiffuse, 1010, 1021, "Lighting", "Diffuse"},
    {kLightSpecular, 1011, 1022, "Lighting", "Specular"},
    {kMaterialAmbient, 1016, 1026, "Material", "Ambient"},
    {kMaterialDiffuse, 1017, 1027, "Material", "Diffuse"},
    {kMaterialSpecular, 1018, 1028, "Material", "Specular"},
    {kShininess, 1015, 1029, "Material", "Shininess"},
    {kEmission, 1019, 1030, "Material", "Emission"},
}};

//! Scroll actions of a slider.
enum class SliderAction {
  kLineUp,    //!< −1
  kLineDown,  //!< +1
  kPageUp,    //!< −20
  kPageDown,  //!< +20
  kHome,      //!< −100
  kEnd,       //!< +100
  kThumb,     //!< set to the thumb position
};

enum class LightPreset { kMatt, kPlastic, kGlaze, kMetal, kHighGlaze };

//! A preset: light Z (negative: the remembered Z), material diffuse, material specular and
//! shininess, with its button.
struct LightPresetRow {
  LightPreset preset;
  int buttonId;
  const char* caption;
  int lightZ;  // kRememberedZ: the Z remembered before "Metal"
  int materialDiffuse;
  int materialSpecular;
  int shininess;
  bool resetsLightXY;  // the dialog's own copies of light X and Y go back to 60 and 100
};
inline constexpr int kRememberedZ = -1;
//! "Plastic" asks for a shininess far outside the slider's 0 … 100 (and beyond what the
//! GL accepts once scaled); it uses the slider's maximum instead.
inline constexpr std::array<LightPresetRow, 5> kLightPresetRows{{
    {LightPreset::kMatt, 1459, "Matt", 50, 1, 9, 80, true},
    {LightPreset::kPlastic, 1497, "Plastic", 50, 35, 55, 100, true},
    {LightPreset::kGlaze, 1498, "Glaze", 50, 61, 73, 60, true},
    {LightPreset::kMetal, 1499, "Metal", 100, 40, 90, 9, true},
    {LightPreset::kHighGlaze, 1501, "High Glaze", kRememberedZ, 40, 100, 100, false},
}};

//! "Graph Properties": the lighting and material sliders over the view's parameters.
//! Every applied change updates the view's parameter, asks for a redraw and writes all
//! eleven parameters to the settings.
class LightingDialogModel {
 public:
  static constexpr const char* kTitle = "Graph Properties";
  static constexpr int kSliderMin = 0;
  static constexpr int kSliderMax = 100;

  //! `params` are the view's parameters; the dialog keeps its own copy of them for the
  //! slider positions. `redraw` is called after every applied change.
  LightingDialogModel(LightParams& params, SurfaceSettings& settings,
                      std::function<void()> redraw = {});

  //! The position of the slider of `parameter` (the dialog's own copy).
  int SliderValue(int parameter) const { return values_.at(static_cast<size_t>(parameter)); }
  //! The number beside it: "%d".
  std::string NumberText(int parameter) const;
  //! The Z that "High Glaze" restores: the last Z set by its slider, or the Z "Metal"
  //! replaced. Starts at the view's Z.
  int rememberedZ() const { return rememberedZ_; }

  //! A scroll notification of the slider of `parameter` (0 … 10): steps by the action or
  //! moves to `thumbPosition`, clamped to 0 … 100, and applies the value. Returns false
  //! for a parameter out of range.
  bool Scroll(int parameter, SliderAction action, int thumbPosition = 0);
  //! The same, addressed by the slider's control identifier.
  bool ScrollSlider(int sliderId, SliderAction action, int thumbPosition = 0);
  //! A preset button: applies its light Z and its three material values.
  void ApplyPreset(LightPreset preset);
  //! The preset of a button identifier, if it is one.
  static std::optional<LightPreset> PresetForButton(int buttonId);

 private:
  void Apply(int parameter, int value);
  void Commit();

  LightParams& params_;
  SurfaceSettings& settings_;
  std::function<void()> redraw_;
  LightParams values_;
  int rememberedZ_;
};

}  // namespace qm::display
