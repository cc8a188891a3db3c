// A headless session over a private settings file, a scripted prompt port and a view that
// counts redraws.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/analysis_session.h"
#include "app/scripted_prompter.h"
#include "app/settings_store.h"
#include "base/progress.h"
#include "image/ellipse_outline.h"
#include "support/scratch_folder.h"
#include "wavefront/wavefront_file.h"

namespace qm::app {

class RecordingView : public SessionView {
 public:
  int redraws = 0;
  std::string title;
  void Redraw() override { ++redraws; }
  void TitleChanged(const std::string& t) override { title = t; }
};

class SessionTest : public testing_support::ScratchFolderTest {
 protected:
  void SetUp() override {
    testing_support::ScratchFolderTest::SetUp();
    OpenStore();
  }

  std::string SettingsPath() const { return Path("QM.ini"); }

  void OpenStore() {
    session.reset();
    store = std::make_unique<SettingsStore>(SettingsPath());
  }
  //! A new session over the same settings file: a restart of the program.
  AnalysisSession& Restart() {
    session.reset();
    store = std::make_unique<SettingsStore>(SettingsPath());
    session = std::make_unique<AnalysisSession>(*store, prompter);
    session->SetView(&view);
    return *session;
  }
  AnalysisSession& Session() {
    if (!session) Restart();
    return *session;
  }

  ScriptedPrompter prompter;
  RecordingView view;
  std::unique_ptr<SettingsStore> store;
  std::unique_ptr<AnalysisSession> session;
};

//! Changes the session's mirror configuration through `edit` (a copy taken, edited, set back).
template <typename Edit>
void EditMirror(AnalysisSession& session, Edit edit) {
  optics::MirrorConfig mirror = session.mirror();
  edit(mirror);
  session.SetMirror(mirror);
}

//! Changes the session's live Zernike coefficients through `edit`.
template <typename Edit>
void EditLive(AnalysisSession& session, Edit edit) {
  optics::ZernikeCoefficients live = session.zernikes().live();
  edit(live);
  session.zernikes().SetLive(live);
}

//! Changes the terms the session's Zernike surface keeps through `edit`.
template <typename Edit>
void EditSurfaceTerms(AnalysisSession& session, Edit edit) {
  optics::ZernikeTermFlags terms = session.zernikes().surfaceTermEnabled();
  edit(terms);
  session.zernikes().SetSurfaceTerms(terms);
}

//! Writes a 32 x 32 wavefront file of tilt inside the inscribed circle to `path`.
inline std::string WriteWavefront(const std::string& path) {
  wavefront::WavefrontGrid g(32, 32);
  const image::EllipseOutline outline(16, 16, 16, 16);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (outline.IsInside(x, y, 0)) g.at(x, y) = 0.1 + 0.02 * x;
  ProgressSink quiet;
  std::ofstream(path, std::ios::binary)
      << wavefront::FormatWavefrontFile(g, outline, image::EllipseOutline(), 200, 2000, 650, quiet);
  return path;
}

}  // namespace qm::app
