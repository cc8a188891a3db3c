// The "Height" dialog of the 3-D view as a model: wave limit, surface scale and back-wall
// scale, with "Save as Default". The ui binds widgets to it and adds only layout.
#pragma once

#include <optional>
#include <string>

#include "display/surface_view_state.h"

namespace qm::display {

//! The "Height" values, process-wide; the profile plot and the colour scale read them too.
struct HeightValues {
  double waveLimit = 0.125;      // waves: upper and lower limit lines of 3-D and profile graphs
  double surfaceScale = 200;     // displayed 3-D units per wave (vertical exaggeration)
  double backWallScale = 0.125;  // waves at the top and bottom of the back-wall profiles
  friend bool operator==(const HeightValues&, const HeightValues&) = default;
};

//! Settings of the "Height" values.
inline constexpr const char* kHeightScaleSection = "Scale";
inline constexpr const char* kHeightWaveLimitName = "wave_limit";
inline constexpr const char* kHeightSurfaceScaleName = "Scale";
inline constexpr const char* kHeightBackWallSection = "BackWall";
inline constexpr const char* kHeightBackWallName = "scale";

//! The values at session start: "Scale"/"wave_limit" (text, ".125"), "Scale"/"Scale"
//! (integer, 200), "BackWall"/"scale" (text, ".125"). A stored value that is not a
//! positive finite number is replaced by its default.
HeightValues ReadHeightValues(const SurfaceSettings& settings);

//! Colour limits kept in displayed units follow a change of the surface scale: both are
//! multiplied by newScale / oldScale (unchanged when oldScale is not positive).
void RescaleColourLimits(double& colourFloor, double& colourTop, double oldScale, double newScale);

class HeightDialogModel {
 public:
  static constexpr const char* kTitle = "Height";
  static constexpr const char* kWaveLimitLabel = "Wave front Wave limit";
  static constexpr const char* kSurfaceScaleLabel = "Surface scale";
  static constexpr const char* kBackWallLabel = "Back Wall Profile Scale:";
  static constexpr const char* kSaveAsDefault = "Save as Default";
  static constexpr const char* kWaveLimitHelp =
      "Will be displayed as the upper and lower limit on 3D and profile graphs.  Usual value is "
      ".125 (1/8) wave";
  static constexpr const char* kSurfaceScaleHelp =
      "Surface Scales values in the range of  200 to 600 are best.  200 looks the most "
      "realistic.  Higher values can bring out more detail. ";
  static constexpr const char* kBackWallHelp =
      "Sets the values for the top and bottom of the back wall profile display in the 3D "
      "surface presentation.  Usually optioins are .125,.25 and .5.";

  //! The fields start with `values`, formatted "%lf" (the scale as an integer).
  explicit HeightDialogModel(const HeightValues& values);

  //! Texts of the three edit boxes, as typed.
  std::string waveLimitText;
  std::string surfaceScaleText;
  std::string backWallScaleText;

  //! The values of the fields, or the message to show when a field does not hold a
  //! positive number (the dialog then stays open and nothing is applied or saved).
  struct Parsed {
    std::optional<HeightValues> values;
    std::string error;
  };
  Parsed Parse() const;

  //! "Save as Default": writes "Scale"/"wave_limit" and "BackWall"/"scale" as "%lf" texts
  //! and "Scale"/"Scale" as an integer (truncated). Returns the message of a bad field
  //! (nothing written) or an empty text.
  std::string SaveAsDefault(SurfaceSettings& settings) const;
};

}  // namespace qm::display
