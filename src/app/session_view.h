// What the session tells the window that shows it. Headless code uses the silent default.
#pragma once

#include <string>

namespace qm::app {

class SessionView {
 public:
  virtual ~SessionView() = default;
  //! Redraw according to the display mode, from the data the session prepared.
  virtual void Redraw() {}
  //! The document title changed.
  virtual void TitleChanged(const std::string& /*title*/) {}
  //! The open terms dialogs should re-read their rows.
  virtual void TermsChanged() {}
  //! (Re)start the one-shot timer `id` (a DeferredAction); when it fires the view calls
  //! AnalysisSession::RunDeferred(id). A new start replaces a pending one.
  virtual void StartTimer(int /*id*/, int /*delayMs*/) {}
};

}  // namespace qm::app
