// The options the user sets once and the program keeps in the settings: the graph height
// and limit lines, the resize value of "Center and Resize", the Foucault gamma and the
// drawing colours. Each setter writes its settings value; the session owns one.
#pragma once

#include <cstdint>
#include <string>

#include "app/settings_store.h"

namespace qm::app {

//! "Height": the limits and scales of the 3-D and profile graphs.
struct HeightSettings {
  double waveLimit = 0.125;      // waves: upper and lower limit lines
  double surfaceScale = 200;     // 3-D surface scale
  double backWallScale = 0.125;  // waves: top and bottom of the back-wall profile
};

//! The colours the user can choose, opaque 0xAARRGGBB.
struct Colours {
  uint32_t outsideEllipse = 0xFFFFFFFF;
  uint32_t insideEllipse = 0xFF0000FF;
  uint32_t selectedFringe = 0xFF0000FF;
  uint32_t unselectedFringe = 0xFFFFFFFF;
  uint32_t ruler = 0xFF000000;
  uint32_t outlierPoints = 0xFFFF0000;
};

//! The Configuration > Colors commands, with the settings value each one writes.
enum class ColourSlot {
  kOutsideEllipse,
  kObstruction,
  kSelectedFringe,
  kUnselectedFringe,
  kRuler,
  kOutlierPoints
};

class SessionOptions {
 public:
  //! The resized mirror is the FFT's square side: a few pixels cannot be analysed, and
  //! beyond a few thousand the transform no longer fits in memory.
  static constexpr int kMinResizeValue = 16;
  static constexpr int kMaxResizeValue = 4096;

  //! Reads every option from `settings`, which must outlive the options.
  explicit SessionOptions(SettingsStore& settings);

  const HeightSettings& height() const { return height_; }
  //! "Height" OK: the values apply for this run.
  void SetHeight(const HeightSettings& h) { height_ = h; }
  //! "Height" "Save as Default": the values are stored for the next start.
  void SaveHeightAsDefault(const HeightSettings& h);
  //! "Draw"/"lower" and "upper": the profile graph's limit lines.
  bool lowerLimitShown() const { return lowerLimitShown_; }
  bool upperLimitShown() const { return upperLimitShown_; }
  //! Pixels: the mirror diameter after "Center and Resize".
  int resizeValue() const { return resizeValue_; }
  //! "Default resize Value" OK: sets and stores it.
  void SetResizeValue(int pixels);
  double foucaultGamma() const { return foucaultGamma_; }
  //! The knife panel's "Apply".
  void SetFoucaultGamma(double gamma);
  //! "Center and Resize image to %dX%d" with the resize value.
  std::string ResizeButtonText() const;
  //! Settings section and names of the two conditioning steps of the Fourier road.
  static constexpr const char* kFftSection = "FFT";
  static constexpr const char* kExtendFringesName = "Extend fringes past the edge";
  static constexpr const char* kNormaliseContrastName = "Normalise fringe contrast";
  //! "Extend fringes past the edge": the fringes are continued past the outline and into
  //! the obstruction before the transforms. Off unless stored on: it helps the PV of most
  //! pictures but can break a clean one whose fringes are stationary near the edge.
  bool extendFringes() const { return extendFringes_; }
  void SetExtendFringes(bool on);
  //! "Normalise fringe contrast": background and fringe modulation are taken out before the
  //! demodulation (on unless stored off).
  bool normaliseContrast() const { return normaliseContrast_; }
  void SetNormaliseContrast(bool on);
  const Colours& colours() const { return colours_; }
  uint32_t colour(ColourSlot slot) const;
  //! Configuration > Colors: the colour (made opaque) is set and stored.
  void SetColour(ColourSlot slot, uint32_t argb);

 private:
  SettingsStore& settings_;
  HeightSettings height_;
  bool lowerLimitShown_ = true;
  bool upperLimitShown_ = true;
  int resizeValue_ = 640;
  double foucaultGamma_ = 0.7;
  bool extendFringes_ = false;
  bool normaliseContrast_ = true;
  Colours colours_;
};

}  // namespace qm::app
