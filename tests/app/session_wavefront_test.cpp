#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "fft/wavefront_file.h"
#include "optics/text_format.h"
#include "session_fixture.h"

namespace qm::app {
namespace {

// A 64 x 64 map of tilt, focus and spherical inside the inscribed circle.
fft::WavefrontGrid Surface() {
  fft::WavefrontGrid g(64, 64);
  const image::EllipseOutline outline(32, 32, 32, 32);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      if (!outline.IsInside(x, y, 0)) continue;
      const double u = (x + 0.5 - 32) / 32, w = -(y + 0.5 - 32) / 32, r2 = u * u + w * w;
      g.at(x, y) = 0.3 + 0.5 * u + 0.25 * (2 * r2 - 1) + 0.2 * (6 * r2 * r2 - 6 * r2 + 1);
    }
  }
  return g;
}

std::string WftText(double diameter, double roc, double lambda, bool withOutline = true) {
  ProgressSink quiet;
  std::string text =
      fft::FormatWavefrontFile(Surface(), image::EllipseOutline(32, 32, 32, 32),
                               image::EllipseOutline(), diameter, roc, lambda, quiet);
  if (!withOutline) {
    const size_t at = text.find("outside ellipse");
    text.erase(at, text.find("\r\n", at) + 2 - at);
  }
  return text;
}

using SessionWavefrontTest = SessionTest;

TEST_F(SessionWavefrontTest, ReadingFitsRemovesTheSetUpTermsAndShowsTheMap) {
  AnalysisSession& s = Session();
  std::ofstream(Path("a.wft"), std::ios::binary) << WftText(200.005, 2000, 650);
  ASSERT_TRUE(s.ReadWavefrontFiles({Path("a.wft")}));
  s.WaitForJob();
  EXPECT_TRUE(prompter.questions.empty());  // 200.005 is within 0.01 of 200
  ASSERT_EQ(s.wavefronts.Size(), 1u);
  EXPECT_EQ(s.wavefronts.At(0).name, Path("a.wft"));
  EXPECT_EQ(s.source, ResultSource::WavefrontList);
  EXPECT_EQ(s.displayMode, DisplayMode::Wavefront3D);
  EXPECT_EQ(s.title(), Path("a.wft") + " ");
  // Piston, tilt and focus were taken off the stored map (their null flags are on); the
  // spherical term stays.
  const optics::ZernikeSet* set = s.zernikes.sets.Current();
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->name, Path("a.wft"));
  EXPECT_NEAR(set->coefficients[0], 0.0, 1e-9);
  EXPECT_NEAR(set->coefficients[1], 0.0, 1e-9);
  EXPECT_NEAR(set->coefficients[3], 0.0, 1e-9);
  EXPECT_NEAR(set->coefficients[8], 0.2, 2e-6);
  s.RefreshCurrent();
  EXPECT_EQ(s.statusBar.panes[2], "64X64");
  // The displayed residual: the spherical less the artificial null of the default mirror.
  ASSERT_EQ(s.displayedWavefront.width, 64);
  const double u = (40 + 0.5 - 32) / 32, w = -(20 + 0.5 - 32) / 32, r2 = u * u + w * w;
  EXPECT_NEAR(s.displayedWavefront.at(40, 20),
              (0.2 - s.mirror.ArtificialNullZ8()) * (6 * r2 * r2 - 6 * r2 + 1), 2e-5);
  // The reported RMS is the residual's, in waves at 550 nm (Z8 has RMS 1/sqrt(5)).
  const double expected = (0.2 - s.mirror.ArtificialNullZ8()) / std::sqrt(5.0) * 650 / 550;
  EXPECT_NEAR(s.metrics.rms, expected, 0.03 * expected);
}

TEST_F(SessionWavefrontTest, ConfigurationQuestionsAndDefaults) {
  AnalysisSession& s = Session();
  s.mirror.obstruction = 50;          // a quarter of the diameter
  s.mirror.wavelengthNm = 632.80001;  // the file says 632.8: any difference asks
  std::ofstream(Path("b.wft"), std::ios::binary) << WftText(254, 2286, 632.8, false);
  prompter.yesNo = {true, false, true};
  ASSERT_TRUE(s.ReadWavefrontFiles({Path("b.wft")}));
  s.WaitForJob();
  ASSERT_EQ(prompter.questions.size(), 3u);
  EXPECT_EQ(prompter.questions[0],
            "WaveMap Diameter 254.000 is not the same as the config diameter 200.000.Do you want "
            "to change the config diameter");
  EXPECT_EQ(prompter.questions[1],
            "Wavemap ROC 2286.000 is not the same as the config diametr 2000.000.  Do you want to "
            "change the config ROC to match?");
  EXPECT_EQ(prompter.questions[2],
            "Wavemap wavelength 632.800 is not the same as the config wavelength 632.800. Do you "
            "want the config to match?");
  EXPECT_EQ(s.mirror.diameter, 254);
  EXPECT_EQ(s.mirror.roc, 2000);
  EXPECT_EQ(s.mirror.wavelengthNm, 632.8);
  EXPECT_DOUBLE_EQ(s.lambdaScale, 632.8 / 550);
  ASSERT_EQ(s.wavefronts.Size(), 1u);
  const fft::LoadedWavefront& e = s.wavefronts.At(0);
  // No outline line: the inscribed ellipse about the grid's centre.
  EXPECT_EQ(e.outline.centreX, 32);
  EXPECT_EQ(e.outline.radiusX, 31.5);
  // No obstruction line: the configuration's obstruction scaled by the map's own outline.
  EXPECT_NEAR(e.obstruction.radiusX, 31.5 * 50 / 254, 1e-12);
  EXPECT_EQ(e.obstruction.centreX, 32);
}

TEST_F(SessionWavefrontTest, InvalidFileIsReportedAndTheListStaysUnchanged) {
  AnalysisSession& s = Session();
  std::ofstream(Path("bad.wft")) << "64 64\n1 2 3\n";
  ASSERT_TRUE(s.ReadWavefrontFiles({Path("bad.wft")}));
  s.WaitForJob();
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0], Path("bad.wft") + " is not a valid wavefront file.");
  EXPECT_TRUE(s.wavefronts.Empty());
  EXPECT_TRUE(s.zernikes.sets.Empty());
}

TEST_F(SessionWavefrontTest, CancelAfterTheSecondOfFiveFilesKeepsTwo) {
  AnalysisSession& s = Session();
  std::vector<std::string> paths;
  for (int i = 0; i < 5; ++i) {
    paths.push_back(Path("m" + std::to_string(i) + ".wft"));
    // The third file asks about its diameter; "Cancel" is pressed while it waits.
    std::ofstream(paths.back(), std::ios::binary) << WftText(i == 2 ? 150 : 200, 2000, 650);
  }
  prompter.onQuestion = [&](const std::string&) { s.progressDialog.Cancel(); };
  ASSERT_TRUE(s.ReadWavefrontFiles(paths));
  s.WaitForJob();
  EXPECT_EQ(s.wavefronts.Size(), 2u);
  EXPECT_EQ(s.zernikes.sets.Size(), 2u);
  EXPECT_FALSE(s.progressDialog.visible());
  EXPECT_FALSE(s.JobRunning());
}

TEST_F(SessionWavefrontTest, SaveWritesTheCurrentEntryAndReportsAFailure) {
  AnalysisSession& s = Session();
  std::ofstream(Path("a.wft"), std::ios::binary) << WftText(200, 2000, 650);
  ASSERT_TRUE(s.ReadWavefrontFiles({Path("a.wft")}));
  s.WaitForJob();
  ASSERT_TRUE(s.SaveWavefrontFile(Path("copy.wft")));
  s.WaitForJob();
  fft::WavefrontFileContent c;
  ProgressSink quiet;
  ASSERT_EQ(fft::ReadWavefrontFile(Path("copy.wft"), c, quiet, fft::WavefrontProgress::kPercent),
            fft::WavefrontReadStatus::kOk);
  EXPECT_EQ(c.grid.width, 64);
  EXPECT_TRUE(prompter.messages.empty());
  ASSERT_TRUE(s.SaveWavefrontFile(Path("no/such/dir/copy.wft")));
  s.WaitForJob();
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].rfind("Could not write " + Path("no/such/dir/copy.wft"), 0), 0u);
}

}  // namespace
}  // namespace qm::app

namespace qm::app {
namespace {

TEST_F(SessionWavefrontTest, TransformsAddFittedEntriesAndInvertChangesSign) {
  AnalysisSession& s = Session();
  std::ofstream(Path("a.wft"), std::ios::binary) << WftText(200, 2000, 650);
  ASSERT_TRUE(s.ReadWavefrontFiles({Path("a.wft")}));
  s.WaitForJob();
  s.TransformWavefront(fft::WavefrontTransform::kRotate, 90);
  ASSERT_EQ(s.wavefronts.Size(), 2u);
  EXPECT_EQ(s.wavefronts.CurrentIndex(), 1);
  EXPECT_EQ(s.wavefronts.At(1).name, Path("a.wft") + " rotated 90.000");
  EXPECT_EQ(s.zernikes.sets.Current()->name, Path("a.wft") + " rotated 90.000");
  // A rotationally symmetric map keeps its spherical term.
  EXPECT_NEAR(s.zernikes.sets.Current()->coefficients[8], 0.2, 1e-3);
  s.TransformWavefront(fft::WavefrontTransform::kFlipHorizontal, 0);
  EXPECT_EQ(s.wavefronts.Size(), 3u);
  s.TransformWavefront(fft::WavefrontTransform::kRotate, std::nan(""));
  EXPECT_EQ(s.wavefronts.Size(), 3u);
  ASSERT_EQ(prompter.messages.size(), 1u);

  const double before = s.zernikes.live[8];
  s.InvertWavefront();
  EXPECT_EQ(s.displayMode, DisplayMode::Contour);
  EXPECT_NEAR(s.zernikes.sets.Current()->coefficients[8], -before, 1e-9);
}

}  // namespace
}  // namespace qm::app
