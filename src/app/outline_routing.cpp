#include "app/outline_routing.h"

#include "app/analysis_session.h"

namespace qm::app {

OutlineTarget OutlineTargetOf(const AnalysisSession& s) {
  return s.displayMode == DisplayMode::FftView && s.fft.HasSpectrum()
             ? OutlineTarget::kSidelobeSelector
             : OutlineTarget::kMirrorOutline;
}

}  // namespace qm::app
