/*
 * Exercises a whole session: settings read at start and written on change, the mirror and Bath
 * dialogs, display modes, tabs and sources, background jobs, notifications, Zernike sets, image
 * loading and metrics. A typical test places answers on the prompter, calls the session and looks
 * at its state, the recorded messages and the store. Restart() provides a session that starts from
 * the stored values, which shows what was really written. Work that a job, a dialog or a timer
 * puts off takes effect when the test calls WaitForJob(), ProcessNotifications() or RunDeferred(),
 * so the order of these calls matters.
 */
#include "app/analysis_session.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "app/command_catalogue.h"
#include "base/text_format.h"
#include "optics/mirror_info_dialog_model.h"
#include "session_fixture.h"

namespace qm::app {
namespace {

// Pins the values used when nothing is stored. They are spelled out here, so a changed default has
// to be changed in this test as well.
TEST_F(SessionTest, FirstRunDefaults) {
  AnalysisSession& s = Session();
  EXPECT_DOUBLE_EQ(s.options().height().waveLimit, 0.125);
  EXPECT_DOUBLE_EQ(s.options().height().surfaceScale, 200);
  EXPECT_DOUBLE_EQ(s.options().height().backWallScale, 0.125);
  EXPECT_TRUE(s.surface().profilesOn3D());
  EXPECT_TRUE(s.options().lowerLimitShown());
  EXPECT_TRUE(s.options().upperLimitShown());
  EXPECT_FALSE(s.bath().removeFromAnalysis);
  EXPECT_EQ(s.bath().astigWaves, 0.0);
  EXPECT_EQ(s.options().resizeValue(), 640);
  EXPECT_EQ(s.mirror().ToSettingsText(), optics::MirrorConfig().ToSettingsText());
  // The scale is the mirror's wavelength over 550 nm, which is 650 / 550 = 1.18 for the default
  // mirror.
  EXPECT_DOUBLE_EQ(s.mirror().LambdaScale(), 650.0 / 550.0);
  EXPECT_DOUBLE_EQ(s.options().foucaultGamma(), 0.7);
  EXPECT_FALSE(s.zernikes().surfaceTermEnabled()[4]);
  EXPECT_FALSE(s.zernikes().surfaceTermEnabled()[5]);
  // Colours are held as opaque ARGB with alpha FF in the top byte, so 0xFF0000FF is blue and
  // 0xFFFF0000 is red.
  EXPECT_EQ(s.options().colours().outsideEllipse, 0xFFFFFFFFu);
  EXPECT_EQ(s.options().colours().insideEllipse, 0xFF0000FFu);
  EXPECT_EQ(s.options().colours().selectedFringe, 0xFF0000FFu);
  EXPECT_EQ(s.options().colours().unselectedFringe, 0xFFFFFFFFu);
  EXPECT_EQ(s.options().colours().ruler, 0xFF000000u);
  EXPECT_EQ(s.options().colours().outlierPoints, 0xFFFF0000u);
  EXPECT_EQ(s.surface().light(), kDefaultLight);
  EXPECT_EQ(s.presentation().mode(), DisplayMode::Surface3D);
  EXPECT_EQ(s.presentation().source(), ResultSource::ZernikeSets);
  ASSERT_EQ(s.fourier().tiltReport().size(), 1u);
  EXPECT_EQ(s.fourier().tiltReport()[0], "piston, defocus, xtilt, ytilt xastig, yastig\r\n");
  // The demonstration surface: tilt 30, 30, focus 3.5, spherical 1.1 K S + 0.00001.
  EXPECT_EQ(s.zernikes().live()[1], 30);
  EXPECT_EQ(s.zernikes().live()[2], 30);
  EXPECT_EQ(s.zernikes().live()[3], 3.5);
  // Worked out, the term is -0.88141 + 0.00001 = -0.88140.
  EXPECT_NEAR(s.zernikes().live()[8], 1.1 * -0.8012820512820513 + 0.00001, 1e-12);
  EXPECT_EQ(s.options().ResizeButtonText(), "Center and Resize image to 640X640");
  // Reading wrote nothing.
  EXPECT_FALSE(std::filesystem::exists(SettingsPath()));
}

// The store is filled before the restart, since these values are read when a session starts.
TEST_F(SessionTest, StoredValuesAreReadAtStart) {
  store->SetText("Scale", "wave_limit", "0.25");
  store->SetInt("Scale", "Scale", 400);
  store->SetText("BackWall", "scale", "0.5");
  store->SetInt("Draw", "lower", 0);
  store->SetInt("Resize", "Resize", 800);
  // The name runs from "name=" to the ">>>" mark, and the 532 becomes the wavelength behind the
  // LambdaScale checked below.
  store->SetText("mirror_parms", "data",
                 "254.000000,2286.000000,0.000000,-1.000000,532.000000,1 1 name=Ten inch>>> 1");
  // The leading blank belongs to the stored form, as the same key is written as " 0.500" further
  // down, so reading has to accept it.
  store->SetText("Foucault", "Gama", " 1.500");
  store->SetInt("Zerns", "yastig", 1);
  store->SetInt("Light", "p11", 30);
  store->SetInt("BATH_ASTIG", "REMOVE", 1);
  AnalysisSession& s = Restart();
  EXPECT_DOUBLE_EQ(s.options().height().waveLimit, 0.25);
  EXPECT_DOUBLE_EQ(s.options().height().surfaceScale, 400);
  EXPECT_DOUBLE_EQ(s.options().height().backWallScale, 0.5);
  EXPECT_FALSE(s.options().lowerLimitShown());
  EXPECT_EQ(s.options().resizeValue(), 800);
  EXPECT_EQ(s.mirror().name, "Ten inch");
  EXPECT_DOUBLE_EQ(s.mirror().fringeSpacing, 0.25);
  EXPECT_DOUBLE_EQ(s.mirror().LambdaScale(), 532.0 / 550.0);
  EXPECT_DOUBLE_EQ(s.options().foucaultGamma(), 1.5);
  EXPECT_TRUE(s.zernikes().surfaceTermEnabled()[5]);
  // Key p11 is element 10, because the keys count from 1.
  EXPECT_EQ(s.surface().light()[10], 30);
  EXPECT_TRUE(s.bath().removeFromAnalysis);
}

// Text that is not a number, such as "abc", must leave the built-in value in place and not turn
// into some other number.
TEST_F(SessionTest, MalformedTextValuesKeepTheBuiltInValues) {
  store->SetText("BATH_ASTIG", "ASTIG", "abc");
  store->SetText("Scale", "wave_limit", "");
  AnalysisSession& s = Restart();
  EXPECT_EQ(s.bath().astigWaves, 0.0);
  EXPECT_DOUBLE_EQ(s.options().height().waveLimit, 0.125);
}

// No save call appears here: each setter writes its value itself, and the second session has to
// find the values in the store.
TEST_F(SessionTest, OptionsAreWrittenAtOnceAndRestoredAfterARestart) {
  AnalysisSession& s = Session();
  s.surface().SetProfilesOn3D(false);
  prompter.colours.push_back(0x00123456);  // the chooser's answer is stored opaque
  s.ChooseColour(ColourSlot::kRuler);
  EXPECT_EQ(s.options().colours().ruler, 0xFF123456u);
  s.options().SetResizeValue(720);
  EXPECT_EQ(s.options().ResizeButtonText(), "Center and Resize image to 720X720");
  // The scale of 333.7 comes back as 333, while the other two values are stored as text and keep
  // their fractions.
  s.options().SaveHeightAsDefault({0.5, 333.7, 0.25});
  s.options().SetFoucaultGamma(0.85);
  LightParameters light = kDefaultLight;
  light[0] = 12;
  s.surface().SetLight(light);
  AnalysisSession& again = Restart();
  EXPECT_FALSE(again.surface().profilesOn3D());
  EXPECT_EQ(again.options().colours().ruler, 0xFF123456u);
  EXPECT_EQ(again.options().resizeValue(), 720);
  EXPECT_DOUBLE_EQ(again.options().height().waveLimit, 0.5);
  EXPECT_DOUBLE_EQ(again.options().height().surfaceScale, 333);  // stored as an integer
  EXPECT_DOUBLE_EQ(again.options().height().backWallScale, 0.25);
  EXPECT_DOUBLE_EQ(again.options().foucaultGamma(), 0.85);
  EXPECT_EQ(again.surface().light()[0], 12);
  // A cancelled chooser changes nothing.
  again.ChooseColour(ColourSlot::kRuler);
  // The one queued colour was used up by the first call. With no answer left the prompter acts
  // like Cancel, and the stored colour stays.
  EXPECT_EQ(again.options().colours().ruler, 0xFF123456u);
}

// Numbers have to be written and read with a full stop even where the C library would use a comma.
// Otherwise 200.5 would not survive the restart, and a comma would clash with the one that
// separates the mirror's fields.
TEST_F(SessionTest, GermanLocaleKeepsTheFullStopInStoredNumbers) {
  const std::string saved = setlocale(LC_ALL, nullptr);
  if (!setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 locale not installed";
  AnalysisSession& s = Session();
  prompter.mirrorInfo = [](optics::MirrorInfoDialogModel& m) {
    m.UserEdited(optics::MirrorInfoDialogModel::kDiameter, "200.5");
    return true;
  };
  s.EditMirrorInfo();
  s.options().SetFoucaultGamma(0.5);
  AnalysisSession& again = Restart();
  const std::string stored = store->GetText("mirror_parms", "data", "");
  const std::string gamma = store->GetText("Foucault", "Gama", "");
  const double diameter = again.mirror().diameter;
  // The locale is put back before the comparisons, so later tests do not inherit it.
  setlocale(LC_ALL, saved.c_str());
  // The first 22 characters are the first two fields with the comma between them: 10 + 1 + 11.
  EXPECT_EQ(stored.substr(0, 22), "200.500000,2000.000000");
  EXPECT_EQ(gamma, " 0.500");
  EXPECT_DOUBLE_EQ(diameter, 200.5);
}

// The same edits are made twice, first with Cancel and then with OK, so the difference in the
// outcome comes from the answer alone.
TEST_F(SessionTest, MirrorInfoOkStoresAndCancelChangesNothing) {
  AnalysisSession& s = Session();
  prompter.mirrorInfo = [](optics::MirrorInfoDialogModel& m) {
    m.ToggleUnits();  // inches
    m.UserEdited(optics::MirrorInfoDialogModel::kDiameter, "6");
    m.UserEdited(optics::MirrorInfoDialogModel::kWavelength, "532");
    return false;
  };
  s.EditMirrorInfo();
  EXPECT_DOUBLE_EQ(s.mirror().diameter, 200);
  EXPECT_TRUE(s.mirror().unitsMm);
  // The fallback text comes back, which shows that Cancel wrote nothing under this key.
  EXPECT_EQ(store->GetText("mirror_parms", "data", "none"), "none");

  prompter.mirrorInfo = [](optics::MirrorInfoDialogModel& m) {
    m.ToggleUnits();
    m.UserEdited(optics::MirrorInfoDialogModel::kDiameter, "6");
    m.UserEdited(optics::MirrorInfoDialogModel::kWavelength, "532");
    return true;
  };
  s.EditMirrorInfo();
  // The 6 was typed with the dialog in inches: 6 * 25.4 = 152.4 mm. The mirror itself stays in
  // millimetres, because the unit switch belongs to the dialog.
  EXPECT_DOUBLE_EQ(s.mirror().diameter, 152.4);
  EXPECT_TRUE(s.mirror().unitsMm);
  EXPECT_DOUBLE_EQ(s.mirror().LambdaScale(), 532.0 / 550.0);
  EXPECT_EQ(store->GetText("mirror_parms", "data", ""), s.mirror().ToSettingsText());
  // The live coefficients became the current set ("Default").
  ASSERT_EQ(s.zernikes().sets().Size(), 1u);
  EXPECT_EQ(s.zernikes().sets().At(0).name, "Default");
}

// Covers three file operations inside the mirror dialog: reading a truncated file, reading a good
// one, and saving to a place that cannot be written. Both failures give one message each.
TEST_F(SessionTest, MirrorInfoReadAndSaveButtonsReportFailuresAndChangeNothing) {
  AnalysisSession& s = Session();
  optics::MirrorConfig other;
  other.diameter = 250;
  other.roc = 2500;
  other.Recompute();
  ASSERT_TRUE(other.SaveIniFile(Path("good.ini")));
  {
    // The inner block closes the stream, so the half file is complete on disk before the dialog
    // reads it.
    std::ofstream out(Path("cut.ini"), std::ios::binary);
    const std::string bytes = other.ToIniBytes();
    out << bytes.substr(0, bytes.size() / 2);
  }
  // A truncated file: the message, and the dialog's fields as they were.
  prompter.openFiles = {Path("cut.ini")};
  std::string diameterText;
  prompter.mirrorInfo = [&](optics::MirrorInfoDialogModel& m) {
    EXPECT_FALSE(m.ReadButton());
    diameterText = m.Text(optics::MirrorInfoDialogModel::kDiameter);
    // Answers OK although the read failed: the fields still hold the old mirror, so accepting them
    // must not change it.
    return true;
  };
  s.EditMirrorInfo();
  ASSERT_EQ(prompter.messages.size(), 1u);
  // rfind with position 0 looks only at the start of the text, so whatever follows this sentence
  // in the message is left open.
  EXPECT_EQ(
      prompter.messages[0].rfind(Path("cut.ini") + " is not a valid mirror configuration file.", 0),
      0u);
  EXPECT_DOUBLE_EQ(s.mirror().diameter, 200);
  // The expected text comes from a dialog opened on a default mirror, which avoids fixing the
  // number format here.
  EXPECT_EQ(diameterText, optics::MirrorInfoDialogModel(optics::MirrorConfig{})
                              .Text(optics::MirrorInfoDialogModel::kDiameter));

  // A good file is read into the dialog; OK stores it.
  prompter.openFiles = {Path("good.ini")};
  // The result of the read is used as the dialog's answer, so OK is given only if the file was
  // accepted.
  prompter.mirrorInfo = [](optics::MirrorInfoDialogModel& m) { return m.ReadButton(); };
  s.EditMirrorInfo();
  EXPECT_DOUBLE_EQ(s.mirror().diameter, 250);
  EXPECT_DOUBLE_EQ(s.mirror().roc, 2500);

  // A save into a folder that does not exist: a message, not a silent success.
  prompter.saveFiles = {Path("no/such/folder/m.ini")};
  // Negated, so a failed save ends the dialog with OK and a successful one with Cancel.
  prompter.mirrorInfo = [](optics::MirrorInfoDialogModel& m) { return !m.SaveButton(); };
  s.EditMirrorInfo();
  ASSERT_EQ(prompter.messages.size(), 2u);
  EXPECT_NE(prompter.messages[1].find("Could not write the mirror configuration file"),
            std::string::npos);
}

// The stored beam has to appear in the dialog, and OK has to write the new beam, the resulting
// astigmatism and the remove flag.
TEST_F(SessionTest, BathCalculatorOkStoresTheSetting) {
  store->SetText("BATH_ASTIG", "Beam", "8");
  AnalysisSession& s = Restart();
  double shownBeam = 0;
  prompter.bathCalculator = [&](optics::BathAstigDialogModel& m) {
    // The dialog's model is used only inside this callback, so the value shown is copied out
    // before the edit replaces it.
    ScanDouble(m.Text(optics::BathAstigDialogModel::kBeam), shownBeam);
    m.UserEdited(optics::BathAstigDialogModel::kBeam, "6");
    m.SetRemove(true);
    return true;
  };
  s.BathAstigCalculator();
  EXPECT_EQ(shownBeam, 8);
  EXPECT_TRUE(s.bath().removeFromAnalysis);
  EXPECT_NEAR(s.bath().astigWaves, 5.625 / 650, 1e-12);
  EXPECT_EQ(store->GetText("BATH_ASTIG", "Beam", ""), " 6.000");
  // 5.625 / 650 is 0.00865; the session keeps the full value, while the store holds it rounded to
  // four decimals.
  EXPECT_EQ(store->GetText("BATH_ASTIG", "ASTIG", ""), "0.0087");
  EXPECT_EQ(store->GetInt("BATH_ASTIG", "REMOVE", 0), 1);
}

// Walks through the display commands and checks for each the mode and the panel state that goes
// with it, such as the group title that changes between contour and profile.
TEST_F(SessionTest, DisplayCommands) {
  AnalysisSession& s = Session();
  s.presentation().ShowContour();
  EXPECT_EQ(s.presentation().mode(), DisplayMode::Contour);
  EXPECT_EQ(s.presentation().panels().colourScaleGroupTitle, "Color Scale");
  EXPECT_FALSE(s.presentation().panels().allEnabled);
  EXPECT_TRUE(s.presentation().panels().allSurfacesEnabled);
  s.presentation().ShowProfile();
  EXPECT_EQ(s.presentation().mode(), DisplayMode::Profile);
  EXPECT_EQ(s.presentation().panels().colourScaleGroupTitle, "Vertical Scale");
  EXPECT_TRUE(s.presentation().panels().allEnabled);
  EXPECT_TRUE(s.presentation().panels().scaleOffsetGroupShown);
  // Taken just before the report, so the rebuild counted below is the one that the report itself
  // asks for.
  const int revision = s.surface().surfaceRevision();
  s.presentation().ShowReport();
  EXPECT_EQ(s.presentation().mode(), DisplayMode::Report);
  // The report's 3-D frame is rebuilt, which clears the flag.
  EXPECT_EQ(s.surface().surfaceRevision(), revision + 1);
  EXPECT_FALSE(s.surface().meshStale());
  s.presentation().ShowSurface3D();
  EXPECT_EQ(s.presentation().mode(), DisplayMode::Surface3D);
  EXPECT_FALSE(s.presentation().panels().allSurfacesEnabled);
  EXPECT_TRUE(s.presentation().panels().IsShown(Panel::kSurface));
  // The same command leads to a different mode now: the source decides whether ShowSurface3D()
  // shows the Zernike surface or the wavefront.
  s.presentation().UseSource(ResultSource::WavefrontList);
  s.presentation().ShowSurface3D();
  EXPECT_EQ(s.presentation().mode(), DisplayMode::Wavefront3D);
}

// A change of source leaves profile, report and contour displayed, as these exist for both
// sources. The 3-D display has a mode for each source and so moves from Surface3D to Wavefront3D.
TEST_F(SessionTest, SourceSwitchKeepsProfileAndReport) {
  AnalysisSession& s = Session();
  s.presentation().ShowProfile();
  s.presentation().SetSource(ResultSource::WavefrontList);
  EXPECT_EQ(s.presentation().mode(), DisplayMode::Profile);
  s.presentation().ShowReport();
  s.presentation().SetSource(ResultSource::WavefrontList);
  EXPECT_EQ(s.presentation().mode(), DisplayMode::Report);
  s.presentation().SetSource(ResultSource::ZernikeSets);
  EXPECT_EQ(s.presentation().mode(), DisplayMode::Report);
  EXPECT_TRUE(s.presentation().panels().zernikeBasedChecked);
  EXPECT_TRUE(s.wavefronts().refitNeeded());
  s.presentation().ShowContour();
  s.presentation().SetSource(ResultSource::WavefrontList);
  EXPECT_EQ(s.presentation().mode(), DisplayMode::Contour);
  s.presentation().SetMode(DisplayMode::Surface3D);
  s.presentation().SetSource(ResultSource::WavefrontList);
  EXPECT_EQ(s.presentation().mode(), DisplayMode::Wavefront3D);
  EXPECT_TRUE(s.presentation().panels().smoothingGroupShown);
}

// With no sets in the list a refresh still runs to its end and passes a placeholder title to the
// view.
TEST_F(SessionTest, EmptyZernikeListRefreshesToNoFile) {
  AnalysisSession& s = Session();
  s.RefreshCurrent();
  EXPECT_EQ(s.presentation().title(), "NO File");
  EXPECT_EQ(view.title, "NO File");
}

// Selecting a tab sets the active tab, the mode, the picture's visibility and the panels together.
TEST_F(SessionTest, TabsSetModeAndPanels) {
  AnalysisSession& s = Session();
  // The order of the cases matters, because the source chosen by one tab carries over to the next.
  // The surface tab appears twice for this reason: first with the Zernike source, then after the
  // wavefront list.
  struct Case {
    int tab;
    DisplayMode mode;
    bool showInterferogram;
    Panel panel;
  } cases[] = {
      {kSurfaceTab, DisplayMode::Surface3D, false, Panel::kSurface},
      {kSimulationsTab, DisplayMode::PictureView, true, Panel::kSimulation},
      {kZernikeListTab, DisplayMode::Surface3D, false, Panel::kZernikeList},
      {kWavefrontListTab, DisplayMode::Wavefront3D, false, Panel::kWavefrontList},
      // "Surface" after "Wave Front list" shows the wavefront in 3-D.
      {kSurfaceTab, DisplayMode::Wavefront3D, false, Panel::kSurface},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kTabNames[c.tab]);
    s.presentation().SelectTab(c.tab);
    EXPECT_EQ(s.presentation().activeTab(), c.tab);
    EXPECT_EQ(s.presentation().mode(), c.mode);
    EXPECT_EQ(s.presentation().interferogramShown(), c.showInterferogram);
    EXPECT_TRUE(s.presentation().panels().IsShown(c.panel));
  }
  // The picture is left from the simulations tab visited in the loop; it is 200 pixels wide.
  EXPECT_EQ(s.interferogram().picture().width, 200);
  EXPECT_EQ(s.presentation().source(), ResultSource::WavefrontList);
  s.presentation().SelectTab(kZernikeListTab);
  EXPECT_EQ(s.presentation().source(), ResultSource::ZernikeSets);
  // The surface tab keeps a contour or profile display.
  s.presentation().ShowContour();
  s.presentation().SelectTab(kSurfaceTab);
  EXPECT_EQ(s.presentation().mode(), DisplayMode::Contour);
}

// No file answer is queued, so the one request ends as a cancel. The tab is selected all the same,
// with no picture shown.
TEST_F(SessionTest, InterferogramTabWithoutImageAsksAndCancelStaysEmpty) {
  AnalysisSession& s = Session();
  s.presentation().SelectTab(kInterferogramTab);
  ASSERT_EQ(prompter.fileRequests.size(), 1u);
  EXPECT_EQ(s.presentation().activeTab(), kInterferogramTab);
  EXPECT_EQ(s.presentation().mode(), DisplayMode::InterferogramTab);
  EXPECT_FALSE(s.interferogram().HasInterferogram());
  EXPECT_FALSE(s.presentation().interferogramShown());
}

// A new image takes over the display from whatever was shown, here the contour: the interferogram
// tab becomes active with outline editing on. Since an image is present, no file is asked for.
TEST_F(SessionTest, OpeningAnImageResetsToTheInterferogram) {
  AnalysisSession& s = Session();
  s.presentation().ShowContour();
  s.interferogram().OnInterferogramOpened(raster::ArgbImage(40, 30, 0xFF808080), "/data/m1.png");
  EXPECT_EQ(s.presentation().activeTab(), kInterferogramTab);
  EXPECT_EQ(s.interferogram().editMode(), EditMode::Outline);
  EXPECT_TRUE(s.presentation().interferogramShown());
  // The tab ends with "Show Igram or 3D surface", which shows the picture.
  EXPECT_EQ(s.presentation().mode(), DisplayMode::InterferogramView);
  EXPECT_EQ(s.presentation().title(), "/data/m1.png  fringe not computed");
  EXPECT_TRUE(s.presentation().panels().IsShown(Panel::kEllipse));
  EXPECT_TRUE(s.presentation().panels().IsShown(Panel::kInterferogram));
  EXPECT_TRUE(prompter.fileRequests.empty());
}

// The toggle is not offered for an empty list but is with three sets. Showing the statistics
// changes the mode, and hiding them must bring back the contour that was shown before.
TEST_F(SessionTest, StatisticsToggleRestoresTheMode) {
  AnalysisSession& s = Session();
  EXPECT_FALSE(s.presentation().CanToggleStatistics());
  for (const char* name : {"a", "b", "c"}) {
    optics::ZernikeSet set;
    set.name = name;
    s.zernikes().AddZernikeSet(set);
  }
  EXPECT_TRUE(s.presentation().CanToggleStatistics());
  s.presentation().ShowContour();
  s.presentation().ToggleStatistics();
  EXPECT_TRUE(s.presentation().statisticsShown());
  EXPECT_EQ(s.presentation().mode(), DisplayMode::InterferogramView);
  s.presentation().ToggleStatistics();
  EXPECT_FALSE(s.presentation().statisticsShown());
  EXPECT_EQ(s.presentation().mode(), DisplayMode::Contour);
}

// Takes one job from start to cancel and checks the busy state on the way: a second job and a
// display command are refused, the status text is restored at the end, and the refresh that the
// job posted still runs.
TEST_F(SessionTest, CancelledJobStopsAtItsNextCheckAndStillReportsCompletion) {
  AnalysisSession& s = Session();
  std::atomic<int> steps{0};
  std::atomic<bool> started{false};
  Job job;
  job.name = "count";
  job.run = [&](ProgressSink& progress, const std::function<void(Notification)>& post) {
    progress.Range(0, 1000);
    for (int i = 0; i < 1000; ++i) {
      // Cancelling is cooperative: the flag only takes effect where the job asks for it, here once
      // in each step.
      if (progress.Cancelled()) break;
      progress.Position(i);
      ++steps;
      // Set after the first step has been counted, so the test goes on only when the job is
      // certainly at work. At 2 ms a step the whole loop takes two seconds or more, which leaves
      // time to cancel it.
      started = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Stands after the loop and outside the cancel check, so it is posted for a cancelled run as
    // well.
    post({NotifyTarget::kSession, kRefreshMessage, 0, 0, {}});
  };
  ASSERT_TRUE(s.jobs().StartJob(job));
  while (!started)
    std::this_thread::yield();
  // While the job runs, commands that touch the lists are refused with a status message.
  EXPECT_FALSE(s.jobs().StartJob(job));
  // A known text is set first, so the busy message can be seen to replace it and the end of the
  // job to bring it back.
  s.presentation().SetStatusText(0, "Ready");
  EXPECT_FALSE(CommandCatalogue::Shared().Run(cmd::Contour, s));
  EXPECT_NE(s.presentation().mode(), DisplayMode::Contour);
  EXPECT_EQ(s.presentation().statusBar().panes[0], AnalysisSession::kBusyMessage);
  // The job reports its progress through notifications; they have to be handled here before the
  // dialog can be expected to show.
  s.ProcessNotifications();
  EXPECT_TRUE(s.jobs().progressDialog().visible());
  s.jobs().progressDialog().Cancel();
  EXPECT_EQ(s.jobs().progressDialog().text(), "Canceling");
  s.jobs().WaitForJob();
  // Fewer steps than the full range prove that the job left its loop early and did not merely
  // finish.
  EXPECT_LT(steps.load(), 1000);
  EXPECT_FALSE(s.jobs().JobRunning());
  EXPECT_FALSE(s.jobs().progressDialog().visible());
  EXPECT_EQ(s.presentation().statusBar().panes[0], "Ready");
  // Its refresh ran after the job ended: the title was set by the refresh cycle.
  EXPECT_EQ(s.presentation().title(), "NO File");
  s.presentation().ShowContour();
  EXPECT_EQ(s.presentation().mode(), DisplayMode::Contour);
  // The next job starts with the cancel flag cleared.
  int ran = 0;
  Job second;
  second.run = [&](ProgressSink& progress, const std::function<void(Notification)>&) {
    if (!progress.Cancelled()) ++ran;
  };
  ASSERT_TRUE(s.jobs().StartJob(second));
  s.jobs().WaitForJob();
  // The counter is a plain int, which is sound because it is read after WaitForJob() has returned.
  EXPECT_EQ(ran, 1);
}

// Posted notifications are handled in order by one call to ProcessNotifications(). The first
// number of the position message is the new position, and that of the text message is the pane.
TEST_F(SessionTest, StatusBarNotifications) {
  AnalysisSession& s = Session();
  s.Post({NotifyTarget::kSession, kProgressRangeMessage, 0, 50, {}});
  s.Post({NotifyTarget::kSession, kProgressPositionMessage, 20, 0, {}});
  s.Post({NotifyTarget::kSession, kStatusTextMessage, 2, 0, "64X64"});
  s.ProcessNotifications();
  EXPECT_TRUE(s.presentation().statusBar().progress[1].visible);
  EXPECT_EQ(s.presentation().statusBar().progress[1].high, 50);
  EXPECT_EQ(s.presentation().statusBar().progress[1].position, 20);
  EXPECT_EQ(s.presentation().statusBar().panes[2], "64X64");
  s.Post({NotifyTarget::kSession, kHideProgressMessage, 0, 0, {}});
  s.ProcessNotifications();
  EXPECT_FALSE(s.presentation().statusBar().progress[1].visible);
}

// The title is taken from the mirror on the first update only; a second update must not overwrite
// a title set since then.
TEST_F(SessionTest, MirrorNameBecomesTheTitleOnce) {
  AnalysisSession& s = Session();
  s.presentation().InitialUpdate();
  EXPECT_EQ(s.presentation().title(), "Default");
  s.presentation().SetTitle("other");
  s.presentation().InitialUpdate();
  EXPECT_EQ(s.presentation().title(), "other");
}

}  // namespace
}  // namespace qm::app

namespace qm::app {
namespace {

// The dialog does not change the sets directly: the toggle posts a notification, and handling it
// stores the flag and makes the live coefficients the current set.
TEST_F(SessionTest, TermsDialogChangesAreAppliedThroughTheNotification) {
  AnalysisSession& s = Session();
  s.zernikes().surfaceTermsDialog().ToggleTerm(4);  // X astigmatism on
  EXPECT_EQ(s.zernikes().sets().Size(), 0u) << "applied before the notification was handled";
  s.ProcessNotifications();
  ASSERT_EQ(s.zernikes().sets().Size(), 1u);
  EXPECT_EQ(s.zernikes().sets().At(0).name, "Default");
  EXPECT_EQ(s.zernikes().sets().At(0).coefficients, s.zernikes().live());
  EXPECT_EQ(store->GetInt("Zerns", "xastig", 0), 1);
  EXPECT_EQ(Restart().zernikes().surfaceTermEnabled()[4], true);
}

// An unreadable file in the middle gives a message and is skipped without stopping the files after
// it. The last file read becomes the current set and gives the title.
TEST_F(SessionTest, ZernikeFilesAreReadInOrderAndAMissingOneAddsNothing) {
  AnalysisSession& s = Session();
  {
    std::ofstream(Path("a.zrn"), std::ios::binary) << "0 1 2 3\r\n";
    std::ofstream(Path("b.zrn"), std::ios::binary) << "5\n";
  }
  prompter.openFileLists.push_back({Path("a.zrn"), Path("missing.zrn"), Path("b.zrn")});
  s.zernikes().ReadZernikeFiles();
  ASSERT_EQ(prompter.fileRequests.size(), 1u);
  // The two blanks are part of the filter text and are compared exactly.
  EXPECT_EQ(prompter.fileRequests[0].filter, "Zernike  Files (*.zrn)");
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0], "Cannot read Zernike file " + Path("missing.zrn"));
  ASSERT_EQ(s.zernikes().sets().Size(), 2u);
  EXPECT_EQ(s.zernikes().sets().At(0).name, Path("a.zrn"));
  // The second file's short list keeps the first file's later terms.
  const auto& b = s.zernikes().sets().At(1).coefficients;
  // The list "5" sets term 0 only; term 3 keeps the 3 read from the first file's "0 1 2 3".
  EXPECT_EQ(b[0], 5);
  EXPECT_EQ(b[3], 3);
  EXPECT_EQ(s.zernikes().sets().CurrentIndex(), 1);
  EXPECT_EQ(s.presentation().activeTab(), kSurfaceTab);
  EXPECT_EQ(s.presentation().title(), Path("b.zrn"));
}

// The proposed name is the title without its extension. The second save goes to a folder that does
// not exist and must end in a message.
TEST_F(SessionTest, SavingZernikesProposesTheTitleAndReportsAFailedWrite) {
  AnalysisSession& s = Session();
  s.presentation().SetTitle("/data/mirror.zrn");
  prompter.saveFiles.push_back(Path("out.zrn"));
  s.zernikes().SaveZernikeFile();
  EXPECT_EQ(prompter.fileRequests.back().proposedName, "/data/mirror");
  EXPECT_TRUE(std::filesystem::exists(Path("out.zrn")));
  EXPECT_TRUE(prompter.messages.empty());
  prompter.saveFiles.push_back(Path("no/such/folder/out.zrn"));
  s.zernikes().SaveZernikeFile();
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].rfind("Could not write " + Path("no/such/folder/out.zrn"), 0), 0u);
}

TEST_F(SessionTest, StatisticsFileAsksBeforeReplacing) {
  AnalysisSession& s = Session();
  // The temporary stream closes at the end of the statement, so the old text is on disk before the
  // question comes up.
  std::ofstream(Path("stats.txt")) << "old";
  prompter.saveFiles.push_back(Path("stats.txt"));
  // Answers No, after which the file must still hold the old text; the second round answers Yes.
  prompter.yesNo.push_back(false);
  s.zernikes().SaveZernikeStatistics();
  ASSERT_EQ(prompter.questions.size(), 1u);
  EXPECT_EQ(prompter.questions[0],
            Path("stats.txt") + " already exists.\nDo you want to replace it?");
  std::ifstream in(Path("stats.txt"));
  std::string content((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(content, "old");
  prompter.saveFiles.push_back(Path("stats.txt"));
  prompter.yesNo.push_back(true);
  s.zernikes().SaveZernikeStatistics();
  std::ifstream again(Path("stats.txt"));
  std::string replaced((std::istreambuf_iterator<char>(again)), {});
  // The new content starts with a heading line and not with "old", so the file was replaced and
  // not appended to.
  EXPECT_EQ(replaced.rfind("file,", 0), 0u);
}

TEST_F(SessionTest, SubtractAverageAndClear) {
  AnalysisSession& s = Session();
  optics::ZernikeSet a, b;
  a.name = "a";
  a.coefficients[8] = 0.5;
  b.name = "b";
  b.coefficients[8] = 0.2;
  s.zernikes().AddZernikeSet(a);
  s.zernikes().AddZernikeSet(b);
  // The choice is an index into the sets offered, and 0 is the first one added.
  prompter.choices.push_back(0);  // current is "b"; subtract "a"
  s.zernikes().SubtractZernikeSet();
  EXPECT_EQ(prompter.questions.back(), "Pick a Zernike Set to Subtract from the current set");
  EXPECT_EQ(s.presentation().title(), "b-a");
  // Term 8 of the difference is 0.2 - 0.5 = -0.3, the current set minus the picked one.
  EXPECT_NEAR(s.zernikes().live()[8], -0.3, 1e-15);
  s.zernikes().SelectAllZernikeSets();
  s.zernikes().AverageSelected();
  EXPECT_EQ(s.presentation().title(), "Average");
  // The difference was added to the list as a third set and is averaged too: (0.5 + 0.2 - 0.3) / 3
  // = 0.133.
  EXPECT_NEAR(s.zernikes().lastAverage()[8], (0.5 + 0.2 - 0.3) / 3, 1e-15);
  EXPECT_FALSE(s.zernikes().CanSaveAverageZernikes());  // term 0 of the average is zero
  s.ClearAll();
  EXPECT_TRUE(s.zernikes().sets().Empty());
  EXPECT_EQ(s.zernikes().live()[8], 0.0);
  EXPECT_EQ(s.presentation().source(), ResultSource::ZernikeSets);
}

// The same error counts more waves at a shorter wavelength, so going from 650 to 550 nm multiplies
// 1.0 by 650 / 550 = 1.18. The mirror takes on the new wavelength here.
TEST_F(SessionTest, NormalizeToAnotherWavelength) {
  AnalysisSession& s = Session();
  EditLive(s, [](optics::ZernikeCoefficients& live) {
    live.fill(0);
    live[8] = 1.0;
  });
  s.zernikes().NormalizeZernikes(550, true);
  EXPECT_NEAR(s.zernikes().live()[8], 650.0 / 550.0, 1e-15);
  EXPECT_EQ(s.mirror().wavelengthNm, 550);
  EXPECT_DOUBLE_EQ(s.mirror().LambdaScale(), 1.0);
  // A wavelength of 0 cannot be divided by; it is refused with a message and the coefficients
  // stay.
  s.zernikes().NormalizeZernikes(0, false);
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_NEAR(s.zernikes().live()[8], 650.0 / 550.0, 1e-15);
}

}  // namespace
}  // namespace qm::app

#include <QImage>

namespace qm::app {
namespace {

// A single red pixel shows where the corners go. In a picture of 3 x 2 both flips move (0, 0) to
// (3 - 1 - 0, 2 - 1 - 0) = (2, 1).
TEST_F(SessionTest, OpeningAPictureAppliesTheConfiguredFlips) {
  QImage picture(3, 2, QImage::Format_RGB32);
  picture.fill(Qt::black);
  picture.setPixel(0, 0, qRgb(255, 0, 0));  // red at the top left
  ASSERT_TRUE(picture.save(QString::fromStdString(Path("m.png"))));
  AnalysisSession& s = Session();
  // The flips are set before the file is opened, because they are applied while it is loaded.
  EditMirror(s, [](optics::MirrorConfig& m) {
    m.flipVertical = true;
    m.flipLeftRight = true;
  });
  ASSERT_TRUE(s.interferogram().OpenInterferogramFile(Path("m.png")));
  ASSERT_EQ(s.interferogram().igram().LoadedImage().width, 3);
  EXPECT_EQ(s.interferogram().igram().LoadedImage().at(2, 1),
            0xFFFF0000u);  // now at the bottom right
  EXPECT_EQ(s.interferogram().igram().LoadedImage().at(0, 0), 0xFF000000u);
  EXPECT_EQ(s.presentation().currentItemName(), Path("m.png"));

  std::ofstream(Path("bad.png")) << "not a picture";
  // A failed open must leave the earlier picture and its name in place, which the checks below
  // confirm.
  EXPECT_FALSE(s.interferogram().OpenInterferogramFile(Path("bad.png")));
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0], Path("bad.png") + " is not a valid image.");
  EXPECT_EQ(s.presentation().currentItemName(), Path("m.png"));
  EXPECT_EQ(s.interferogram().igram().LoadedImage().width, 3);
}

}  // namespace
}  // namespace qm::app

namespace qm::app {
namespace {

TEST_F(SessionTest, MetricsFollowTheLiveCoefficientsAndTheWavelength) {
  AnalysisSession& s = Session();
  optics::ZernikeSet astig;
  astig.name = "astig";
  astig.coefficients[4] = 1.0;
  // Term 8 equals the artificial null and so cancels against it, which leaves the astigmatism as
  // the sole error.
  astig.coefficients[8] = s.mirror().ArtificialNullZ8();  // a perfect conic besides
  // The term is off by default and would be removed from the surface, making the rms zero instead
  // of the value expected here.
  EditSurfaceTerms(s, [](optics::ZernikeTermFlags& terms) { terms[4] = true; });
  s.zernikes().AddZernikeSet(astig);
  // One wave of astigmatism has an rms of sqrt(1 / 6) = 0.408 over the unit disc; the wavelength
  // scale of 1.18 makes it 0.482.
  EXPECT_NEAR(s.metrics().rms, std::sqrt(1.0 / 6.0) * 650.0 / 550.0, 1e-9);
  // The set holding exactly the artificial null is a perfect mirror.
  optics::ZernikeSet null;
  null.name = "null";
  null.coefficients[8] = s.mirror().ArtificialNullZ8();
  s.zernikes().AddZernikeSet(null);
  // Adding the second set made it current, so the metrics are those of the null alone. No error is
  // left, and the Strehl ratio is 1.
  EXPECT_NEAR(s.metrics().rms, 0.0, 1e-12);
  EXPECT_NEAR(s.metrics().strehl, 1.0, 1e-12);
  EXPECT_NEAR(s.metrics().bestConic, s.mirror().conic, 1e-9);
}

}  // namespace
}  // namespace qm::app

namespace qm::app {
namespace {

// Records each timer request instead of starting a timer, so a test can decide for itself when the
// delay is over.
class TimerView : public RecordingView {
 public:
  std::vector<std::pair<int, int>> timers;
  void StartTimer(int id, int delayMs) override { timers.push_back({id, delayMs}); }
};

// Each spin asks for a timer and does nothing visible yet; the redraw and the rebuild come once,
// when the deferred action runs.
TEST_F(SessionTest, ScaleSpinsAreDebouncedIntoOneRebuild) {
  AnalysisSession& s = Session();
  TimerView timers;
  s.SetView(&timers);
  s.surface().SpinColourScale(1);
  s.surface().SpinColourScale(1);
  s.surface().SpinColourScale(1);
  EXPECT_EQ(timers.redraws, 0);  // nothing rebuilt yet
  ASSERT_EQ(timers.timers.size(), 3u);
  EXPECT_EQ(timers.timers[0], (std::pair<int, int>{3, 1000}));
  const int revision = s.surface().surfaceRevision();
  // Takes the place of the timer running out, so the test does not have to wait for the 1000 ms.
  s.RunDeferred(DeferredAction::kColourScale);
  EXPECT_EQ(timers.redraws, 1);
  EXPECT_EQ(s.surface().surfaceRevision(), revision + 1);  // one rebuild of the 3-D mesh
  EXPECT_FALSE(s.surface().meshStale());
  // The view is a local that is destroyed before the fixture's session, so the session must let go
  // of it here.
  s.SetView(nullptr);
}

}  // namespace
}  // namespace qm::app
