// The session's side of the Zernike, picture and Fourier-road dialogs: each command asks the
// prompt port, and the scripted answer runs (or does not run) the operation.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <utility>

#include "app/command_catalogue.h"
#include "fourier/unwrap_errors_dialog_model.h"
#include "image/brightness_dialog_model.h"
#include "session_fixture.h"
#include "wavefront/wavefront_file.h"

namespace qm::app {
namespace {

using SessionDialogsTest = SessionTest;

// A 100 x 80 picture: left half dark, right half bright.
raster::ArgbImage HalfBright() {
  // The two greys are 0x28 = 40 and 0xC8 = 200, with the edge at x = 50. The tests below probe x =
  // 10 for the dark half and x = 90 for the bright one, so both probes stay well away from the
  // edge.
  raster::ArgbImage p(100, 80, 0xFF282828);
  for (int y = 0; y < 80; ++y)
    for (int x = 50; x < 100; ++x)
      p.at(x, y) = 0xFFC8C8C8;
  return p;
}

TEST_F(SessionDialogsTest, RotateZernikeAnswersTurnOrFlipTheLiveTerms) {
  using Choice = RotateAnswer::Choice;
  struct Case {
    Choice choice;
    double angle;
    double term1, term2;  // X and Y tilt after the command, from X tilt 1
  };
  // Minus is a clockwise turn: -90 degrees takes X tilt to minus Y tilt.
  const Case cases[] = {
      {Choice::kRotate, -90, 0, -1},
      {Choice::kRotate, 90, 0, 1},
      {Choice::kFlipHorizontal, 123, -1, 0},  // the flips ignore the angle
      {Choice::kFlipVertical, 0, 1, 0},
  };
  // A turn by a takes X tilt 1 to (cos a, sin a), so 90 degrees gives (0, 1) and -90 gives (0,
  // -1). The horizontal flip negates X tilt, and the vertical one would negate only Y tilt, which
  // is 0 here.
  for (const Case& c : cases) {
    AnalysisSession& s = Restart();
    EditLive(s, [](optics::ZernikeCoefficients& live) {
      live.fill(0);
      live[1] = 1;
      live[5] = 0.5;  // 45-degree astigmatism: its sin member
    });
    prompter.rotations.push_back(RotateAnswer{c.choice, c.angle});
    s.zernikes().RotateZernikesFromDialog();
    EXPECT_NEAR(s.zernikes().live()[1], c.term1, 1e-6) << c.angle;
    EXPECT_NEAR(s.zernikes().live()[2], c.term2, 1e-6) << c.angle;
    ASSERT_NE(s.zernikes().sets().Current(), nullptr);
    EXPECT_EQ(s.zernikes().sets().Current()->name, "rotate");
  }
  // This reads the session left by the last pass of the loop, so the vertical flip has to stay the
  // last row of the table. Mirroring y changes the sign of sin 2a and with it term 5, from 0.5 to
  // -0.5.
  EXPECT_NEAR(session->zernikes().live()[5], -0.5, 1e-12);  // the vertical flip negates it

  // Cancel and an angle that is not a number change nothing; the second says why.
  AnalysisSession& s = Restart();
  // Taken after the restart, so the comparison below covers just the two refused runs and not the
  // entries of the table's cases.
  const size_t sets = s.zernikes().sets().Size();
  const optics::ZernikeCoefficients live = s.zernikes().live();
  prompter.rotations.push_back(std::nullopt);
  prompter.rotations.push_back(
      RotateAnswer{Choice::kRotate, std::numeric_limits<double>::quiet_NaN()});
  s.zernikes().RotateZernikesFromDialog();
  s.zernikes().RotateZernikesFromDialog();
  EXPECT_EQ(s.zernikes().sets().Size(), sets);
  EXPECT_EQ(s.zernikes().live(), live);
  ASSERT_EQ(prompter.messages.size(), 1u);
}

TEST_F(SessionDialogsTest, RotateWavefrontNamesTheNewEntryAndNeedsAWavefront) {
  AnalysisSession& s = Session();
  // Without a wavefront the command is disabled and asks nothing.
  CommandCatalogue catalogue;
  EXPECT_FALSE(catalogue.IsEnabled(cmd::RotateWavefront, s));
  prompter.rotations.push_back(RotateAnswer{RotateAnswer::Choice::kRotate, 30});
  s.wavefronts().RotateWavefrontFromDialog();
  // The scripted answer is still queued, which proves that the prompt port was not asked. It is
  // left there on purpose: the first run further down takes it.
  EXPECT_EQ(prompter.rotations.size(), 1u);

  ASSERT_TRUE(s.wavefronts().ReadWavefrontFiles({WriteWavefront(Path("a.wft"))}));
  // The files are read by a job, so the list is looked at only after the job has ended.
  s.jobs().WaitForJob();
  EXPECT_TRUE(catalogue.IsEnabled(cmd::RotateWavefront, s));
  // The queue now holds the 30 degree turn left from above and then this flip; the two runs take
  // them in that order.
  prompter.rotations.push_back(RotateAnswer{RotateAnswer::Choice::kFlipVertical, 0});
  s.wavefronts().RotateWavefrontFromDialog();
  s.wavefronts().RotateWavefrontFromDialog();
  // The file's entry and one new entry for each run: the source is kept. The second name builds on
  // the first, so a run works on the entry that the run before it added.
  ASSERT_EQ(s.wavefronts().list().Size(), 3u);
  EXPECT_EQ(s.wavefronts().list().At(1).name, Path("a.wft") + " rotated 30.000");
  EXPECT_EQ(s.wavefronts().list().At(2).name, Path("a.wft") + " rotated 30.000 flipped vertical");
}

TEST_F(SessionDialogsTest, NormalizeProposes550AndRescalesTheLiveTerms) {
  AnalysisSession& s = Session();
  EditMirror(s, [](optics::MirrorConfig& m) { m.wavelengthNm = 632.8; });
  EditLive(s, [](optics::ZernikeCoefficients& live) {
    live.fill(0);
    live[8] = 1;
  });
  // The three answers are used up in order, one for each run. The flag tells whether the mirror's
  // wavelength changes along with the terms.
  prompter.wavelengths.push_back(std::nullopt);                    // cancelled
  prompter.wavelengths.push_back(WavelengthAnswer{316.4, false});  // terms only
  prompter.wavelengths.push_back(WavelengthAnswer{632.8 * 2, true});
  s.zernikes().NormalizeZernikesFromDialog();
  EXPECT_EQ(s.zernikes().live()[8], 1);
  s.zernikes().NormalizeZernikesFromDialog();
  // The terms scale by the mirror's wavelength over the answered one: 1 * 632.8 / 316.4 = 2.
  EXPECT_NEAR(s.zernikes().live()[8], 2, 1e-12);
  EXPECT_EQ(s.mirror().wavelengthNm, 632.8);
  s.zernikes().NormalizeZernikesFromDialog();
  // The mirror still had 632.8 after the terms-only run, so the factor is 632.8 / 1265.6 and 2
  // becomes 1. Starting from 316.4 instead would have given 0.5.
  EXPECT_NEAR(s.zernikes().live()[8], 1, 1e-12);
  EXPECT_EQ(s.mirror().wavelengthNm, 632.8 * 2);
  // The proposal is a fixed 550: neither the mirror's wavelength nor an earlier answer changes it,
  // and the cancelled run was offered it too.
  EXPECT_EQ(prompter.wavelengthProposals, (std::vector<double>{550, 550, 550}));
}

TEST_F(SessionDialogsTest, ThresholdProposesFromTheMirrorRowAndAppliesTheAnswer) {
  AnalysisSession& s = Session();
  CommandCatalogue catalogue;
  EXPECT_FALSE(catalogue.IsEnabled(cmd::Threshold, s));
  s.interferogram().OnInterferogramOpened(HalfBright(), "/data/m.png");
  s.presentation().SelectTab(kInterferogramTab);
  EXPECT_TRUE(catalogue.IsEnabled(cmd::Threshold, s));
  // Without an outline the last value (initially 0.5) is proposed.
  prompter.thresholds.push_back(1.5);  // a port that lets it through is ignored
  prompter.thresholds.push_back(std::nullopt);
  prompter.thresholds.push_back(0.5);
  // The picture's opening may already be in the history, so the entries are counted relative to
  // this point.
  const size_t entries = s.interferogram().igram().History().size();
  s.interferogram().ThresholdFromDialog();
  s.interferogram().ThresholdFromDialog();
  EXPECT_EQ(s.interferogram().igram().History().size(), entries);
  s.interferogram().ThresholdFromDialog();
  // The third proposal is still 0.5, so the refused 1.5 was not remembered as the last value.
  EXPECT_EQ(prompter.thresholdProposals, (std::vector<double>{0.5, 0.5, 0.5}));
  ASSERT_EQ(s.interferogram().igram().History().size(), entries + 1);
  EXPECT_EQ(s.interferogram().igram().History().back().label, "/data/m.png Threshold");
  // The dark half (grey 40) ends black and the bright half (200) white.
  EXPECT_EQ(s.interferogram().igram().WorkingImage().at(10, 10), 0xFF000000u);
  EXPECT_EQ(s.interferogram().igram().WorkingImage().at(90, 10), 0xFFFFFFFFu);
}

TEST_F(SessionDialogsTest, BrightnessRendersIntoThePictureViewAndAcceptKeepsIt) {
  AnalysisSession& s = Session();
  CommandCatalogue catalogue;
  s.interferogram().OnInterferogramOpened(HalfBright(), "/data/m.png");
  EXPECT_FALSE(catalogue.IsEnabled(cmd::BrightnessAndContrast, s));  // no secondary picture yet
  s.presentation().SelectTab(kSimulationsTab);
  ASSERT_TRUE(catalogue.IsEnabled(cmd::BrightnessAndContrast, s));

  // The model belongs to the session; this pointer is good only until the closed hook runs and is
  // not followed after that.
  image::BrightnessDialogModel* shown = nullptr;
  ModelessHooks kept;
  // The dialog is modeless, so the script returns at once and keeps the hooks. The test then plays
  // the user: it changes the model first and calls the hook afterwards, as the session learns of
  // the change through the hook.
  prompter.brightnessDialog = [&](image::BrightnessDialogModel& m, const ModelessHooks& h) {
    shown = &m;
    kept = h;
  };
  s.interferogram().ShowBrightnessDialog();
  ASSERT_NE(shown, nullptr);
  // The middle position, 50, leaves the picture as it is. Position 25 scales by 25 / 50, so the
  // bright grey 200 (0xC8) becomes 100 (0x64).
  EXPECT_EQ(shown->Position(), 50);
  s.interferogram().ShowBrightnessDialog();  // shown again: the same model
  EXPECT_EQ(prompter.brightnessDialogShown, 2);
  EXPECT_EQ(s.interferogram().brightnessDialog(), shown);

  // The slider let go at 25: half as bright, shown in the picture view.
  const int redraws = view.redraws;
  ASSERT_TRUE(shown->Release(25));
  kept.changed();
  EXPECT_GT(view.redraws, redraws);
  EXPECT_EQ(s.interferogram().picture().width, 100);
  EXPECT_EQ(s.interferogram().picture().at(90, 10), 0xFF646464u);
  ASSERT_TRUE(shown->Accept());
  kept.changed();
  // Accepting carries the preview over into the loaded picture and adds a history entry; the label
  // is compared letter for letter, spelling included.
  EXPECT_EQ(s.interferogram().igram().LoadedImage().at(90, 10), 0xFF646464u);
  EXPECT_EQ(s.interferogram().igram().History().back().label,
            "/data/m.png Remove Brigntness modification");
  kept.closed();
  EXPECT_EQ(s.interferogram().brightnessDialog(), nullptr);
}

TEST_F(SessionDialogsTest, UnwrapErrorsAndTiltReportShowTheLastResults) {
  AnalysisSession& s = Session();
  CommandCatalogue catalogue;
  EXPECT_FALSE(catalogue.IsEnabled(cmd::ViewUnwrapErrors, s));
  s.fourier().ShowUnwrapErrors();
  EXPECT_EQ(prompter.unwrapErrorsShown, 0);

  // Two different greys, so that the first pixel tells which of the two pictures the dialog shows.
  fourier::UnwrapErrorReport report;
  report.errorImage = raster::ArgbImage(40, 30, 0xFF101010);
  report.boundaryImage = raster::ArgbImage(40, 30, 0xFF787878);
  s.fourier().KeepUnwrapErrors(std::move(report));
  EXPECT_TRUE(catalogue.IsEnabled(cmd::ViewUnwrapErrors, s));
  prompter.unwrapErrors = [](fourier::UnwrapErrorsDialogModel& v) {
    EXPECT_FALSE(v.highlightBoundaries);
    EXPECT_EQ(v.ShownImage().at(0, 0), 0xFF101010u);
    v.highlightBoundaries = true;
    EXPECT_EQ(v.ShownImage().at(0, 0), 0xFF787878u);
  };
  s.fourier().ShowUnwrapErrors();
  // The expectations inside the script run only if the dialog is shown; this count makes sure that
  // they did.
  EXPECT_EQ(prompter.unwrapErrorsShown, 1);

  // Every line with CR LF after it: the header ends in CR LF itself, so an empty line
  // follows it.
  s.fourier().AddTiltReportLine("\\m.pngv  0.100  1.000  2.000  3.000  4.000  5.000");
  EXPECT_TRUE(catalogue.IsEnabled(cmd::ShowTiltInfo, s));
  s.fourier().ShowTiltReport();
  ASSERT_EQ(prompter.tiltReports.size(), 1u);
  // The whole report is compared, which works because no surface has been computed in this
  // session: it holds the header and the one line added above.
  EXPECT_EQ(prompter.tiltReports[0],
            "piston, defocus, xtilt, ytilt xastig, yastig\r\n\r\n"
            "\\m.pngv  0.100  1.000  2.000  3.000  4.000  5.000\r\n");
}

TEST_F(SessionDialogsTest, TermsCommandsShowTheirOwnInstance) {
  AnalysisSession& s = Session();
  CommandCatalogue catalogue;
  ASSERT_TRUE(catalogue.Run(cmd::ViewTerms, s));
  ASSERT_TRUE(catalogue.Run(cmd::WavefrontZernikes, s));
  ASSERT_TRUE(catalogue.Run(cmd::ViewTerms, s));
  ASSERT_EQ(prompter.termsDialogs.size(), 3u);
  // Addresses are compared, not contents: the surface terms and the null terms each have their own
  // dialog object, and the surface one comes back unchanged after the other was shown.
  EXPECT_EQ(prompter.termsDialogs[0], &s.zernikes().surfaceTermsDialog());
  EXPECT_EQ(prompter.termsDialogs[1], &s.zernikes().nullTermsDialog());
  EXPECT_EQ(prompter.termsDialogs[2], &s.zernikes().surfaceTermsDialog());
  EXPECT_EQ(catalogue.Find(cmd::WavefrontZernikes)->prompt,
            "Select Zernikes to null from the wavefront");
  // The status-bar prompts of the picture and Zernike file commands.
  EXPECT_EQ(catalogue.Find(cmd::ReadZernikeFiles)->prompt,
            "Read one or more Zernike files. You may select multiple files");
  // The prompts are compared exactly, so the double space and the blank at the end belong to the
  // text.
  EXPECT_EQ(catalogue.Find(cmd::AverageIgrams)->prompt,
            "Average  interferograms into one interferogram. ");
  EXPECT_EQ(catalogue.Find(cmd::UseImageObstructionMask)->prompt,
            "Load obstruction image to be used in star test");
}

}  // namespace
}  // namespace qm::app
