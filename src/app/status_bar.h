// The status bar as a model: three text panes; panes 1 and 2 hold a progress bar each,
// hidden until used. Pane 0 shows command prompts and "Ready", pane 2 the grid size.
#pragma once

#include <array>
#include <string>

namespace qm::app {

struct StatusProgress {
  bool visible = false;
  int low = 0;
  int high = 100;
  int position = 0;
};

struct StatusBar {
  std::array<std::string, 3> panes{"Ready", "", ""};
  std::array<StatusProgress, 3> progress{};  // index 1 and 2 are used

  void SetPaneText(int pane, const std::string& text) {
    if (pane >= 0 && pane < 3) panes[pane] = text;
  }
  void ShowProgress(int pane, int low, int high) {
    if (pane < 1 || pane > 2) return;
    progress[pane] = {true, low, high, progress[pane].position};
  }
  void SetProgress(int pane, int value) {
    if (pane >= 1 && pane <= 2) progress[pane].position = value;
  }
  void HideProgress(int pane) {
    if (pane >= 1 && pane <= 2) progress[pane].visible = false;
  }
};

}  // namespace qm::app
