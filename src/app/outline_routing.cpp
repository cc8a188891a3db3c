/*
 * Picks the sidelobe selector only when the FFT view is showing and a spectrum exists.
 */
#include "app/outline_routing.h"

#include "app/analysis_session.h"

namespace qm::app {

OutlineTarget OutlineTargetOf(const AnalysisSession& s) {
  return s.presentation().mode() == DisplayMode::FftView && s.fourier().fft().HasSpectrum()
             ? OutlineTarget::kSidelobeSelector
             : OutlineTarget::kMirrorOutline;
}

}  // namespace qm::app
