// Which target the outline keys, tools and mouse move: the mirror outline on the
// interferogram or, while the spectrum is shown, the sidelobe selector on the spectrum. The
// catalogue's outline rows, the analysis view's mouse and the session's sidelobe operations
// all take the rule from here.
#pragma once

#include "fourier/fft_analysis_state.h"
#include "image/outline_editor.h"

namespace qm::app {

class AnalysisSession;

enum class OutlineTarget { kMirrorOutline, kSidelobeSelector };

//! The sidelobe selector while the spectrum is shown (the FFT view with a spectrum), the
//! mirror outline otherwise.
OutlineTarget OutlineTargetOf(const AnalysisSession& s);
inline bool OnSidelobeSelector(const AnalysisSession& s) {
  return OutlineTargetOf(s) == OutlineTarget::kSidelobeSelector;
}

//! Points the outline editor's tools at the sidelobe selector of `state` for the scope of
//! one operation.
class SidelobeTarget {
 public:
  SidelobeTarget(image::OutlineEditor& editor, fourier::FftAnalysisState& state) : editor_(editor) {
    editor_.SetSidelobeTarget(state.sidelobeSelector, state.selectorPoints);
  }
  ~SidelobeTarget() { editor_.ClearSidelobeTarget(); }
  SidelobeTarget(const SidelobeTarget&) = delete;
  SidelobeTarget& operator=(const SidelobeTarget&) = delete;

 private:
  image::OutlineEditor& editor_;
};

}  // namespace qm::app
