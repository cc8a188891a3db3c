// The session's top-level switches.
#pragma once

#include "image/outline_editor.h"

namespace qm::app {

//! What the view shows. The numbers are fixed: they are compared and stored in many places.
enum class DisplayMode : int {
  Surface3D = 0,
  Contour = 1,
  Profile = 2,
  InterferogramView = 3,
  RonchiImage = 5,
  StarTest = 7,
  FoucaultImage = 8,
  Psf3D = 9,
  Wavefront3D = 12,
  InterferogramTab = 13,
  ArtificialInterferogram = 16,
  CalibrationInterferogram = 17,
  PictureView = 18,
  Report = 19,
  FftView = 20,
};

//! Where the current result comes from.
enum class ResultSource { ZernikeSets, WavefrontList };

//! What mouse actions on the interferogram edit (kept by the outline editor).
using EditMode = image::EditMode;

//! The tabs, in order.
enum Tab : int {
  kSurfaceTab = 0,
  kInterferogramTab = 1,
  kFftAnalysisTab = 2,
  kSimulationsTab = 3,
  kZernikeListTab = 4,
  kWavefrontListTab = 5,
};

inline constexpr const char* kTabNames[] = {"Surface",      "Inteferogram",
                                            "FFT analysis", "Simulations and Graphs",
                                            "Zernike list", "Wave Front list"};

}  // namespace qm::app
