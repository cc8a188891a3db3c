/*
 * Checks the command catalogue against a live session: its structure, texts, starting states, the
 * effect of running commands, and the refusals. Most tests follow one path, in which a command is
 * looked up by identifier, its enabled or checked state is read, Run is called, and the session is
 * inspected for the change. The busy tests hold a background job open with BlockingJob and expect
 * data-changing commands to be refused with a status message until the job ends. The last test
 * covers the list of recent files and its survival when the store is opened again.
 */
#include "app/command_catalogue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <numbers>
#include <set>
#include <thread>

#include "app/outline_routing.h"
#include "raster/image_file.h"
#include "session_fixture.h"

namespace qm::app {
namespace {

// Googletest builds a new fixture object for each test, so the catalogue and the session a test
// works on carry nothing over from the test before.
class CommandCatalogueTest : public SessionTest {
 protected:
  CommandCatalogue catalogue;
};

// Gathers identifiers depth first. A submenu contributes its items but not an identifier of its
// own, and separators are skipped. Entries of the remaining kinds are taken, so the result can
// hold more than Layout below, which keeps plain commands.
void CollectMenuIds(const std::vector<MenuEntry>& entries, std::vector<int>& ids) {
  for (const MenuEntry& e : entries) {
    if (e.kind == MenuEntry::Kind::kSubmenu)
      CollectMenuIds(e.items, ids);
    else if (e.kind != MenuEntry::Kind::kSeparator)
      ids.push_back(e.id);
  }
}

// Cross-checks the flags of the command table with each other and with the menus and the toolbar.
// The expectations are mostly implications written as "or", so a new command that breaks one is
// reported with its identifier.
TEST_F(CommandCatalogueTest, IdentifiersAreUniqueAndEveryEntryIsACommand) {
  std::set<int> seen;
  for (const Command& c : catalogue.commands()) {
    // The second member of the insert result is false when the identifier was already there, which
    // is how a duplicate shows.
    EXPECT_TRUE(seen.insert(c.id).second) << "duplicate " << c.id;
    EXPECT_FALSE(c.text.empty()) << c.id;
    // Requirements belong to an operation; without one a command is listed and disabled.
    if (c.needs != kNeedsNothing || c.alsoNeeds) {
      EXPECT_TRUE(c.run || c.runWith) << c.id << " has rules but no action";
    }
    // A command without an action must either belong to the window or be disabled. The session is
    // asked last, when the other three conditions have failed.
    EXPECT_TRUE(c.windowCommand || c.run || c.runWith || !catalogue.IsEnabled(c.id, Session()))
        << c.id << " has no action";
    // A check rule makes a checkable item; only the window keeps check marks of its own.
    EXPECT_EQ(c.checkable && !c.windowCommand, static_cast<bool>(c.checked)) << c.id;
  }
  std::vector<int> menuIds;
  for (const Menu& m : catalogue.menus())
    CollectMenuIds(m.items, menuIds);
  // Filled from the menus first and the toolbar next. The reachability check further down relies
  // on both having been added.
  std::set<int> placed;
  for (int id : menuIds) {
    EXPECT_NE(catalogue.Find(id), nullptr) << id;
    EXPECT_TRUE(placed.insert(id).second) << id << " is in the menus twice";
  }
  // Identifier 0 marks a separator. The insert result is not tested here, because a button may
  // repeat a menu command, as the one for opening an interferogram does.
  for (const ToolbarButton& b : catalogue.toolbar())
    if (b.id != 0) {
      EXPECT_NE(catalogue.Find(b.id), nullptr) << b.id;
      placed.insert(b.id);
    }
  // Every command is reachable: from a menu, the toolbar, a key of the view or a panel; an
  // input of the window or the view carries an identifier of the input block, above every
  // program number, and is in no menu.
  for (const Command& c : catalogue.commands()) {
    EXPECT_TRUE(placed.count(c.id) || c.viewKey || c.panelControl || c.input)
        << c.id << " " << c.text;
    // Comparing the two truth values checks both directions: an input below the block fails, and
    // so does a non-input inside it.
    EXPECT_EQ(c.input, c.id >= cmd::input::kFirst) << c.id << " " << c.text;
    if (c.input) {
      EXPECT_FALSE(placed.count(c.id)) << c.id;
    }
  }
}

// A menu flattened to its command identifiers, a submenu between kIn and kOut (separators
// and the recent files left out); the submenus' titles in `titles`.
constexpr int kIn = -1;
// Both markers are negative to keep them apart from the command identifiers in the flattened list.
constexpr int kOut = -2;
// Recursion keeps the nesting visible in a flat list: command A, a submenu holding B, then command
// C come out as A, -1, B, -2, C. A title is stored before its submenu is entered, so an outer
// title comes ahead of the titles nested in it.
std::vector<int> Layout(const std::vector<MenuEntry>& entries, std::vector<std::string>& titles) {
  std::vector<int> out;
  for (const MenuEntry& e : entries) {
    if (e.kind == MenuEntry::Kind::kSubmenu) {
      titles.push_back(e.text);
      out.push_back(kIn);
      for (int id : Layout(e.items, titles))
        out.push_back(id);
      out.push_back(kOut);
    } else if (e.kind == MenuEntry::Kind::kCommand) {
      out.push_back(e.id);
    }
  }
  return out;
}

// Pins the menus as a whole: titles, order, nesting and the commands inside. Moving or adding a
// menu command means changing the table here too.
TEST_F(CommandCatalogueTest, MenusAndToolbarInTheirOrder) {
  // One pair per menu: the title with its ampersand, then the flattened layout. Separators do not
  // appear, so moving one in a menu does not fail this comparison.
  const std::vector<std::pair<std::string, std::vector<int>>> expected = {
      {"&File",
       {cmd::OpenInterferogram,
        cmd::ReadZernikeFiles,
        cmd::ReadFringeFile,
        cmd::ReadFftOutlines,
        cmd::ReadFftWavefront,
        cmd::ClearZernsAndFringes,
        cmd::SaveAverageZernikes,
        cmd::SaveFringeFile,
        cmd::SaveZernikeFile,
        cmd::SaveViewAsImage,
        cmd::SaveFftOutlines,
        cmd::SaveFftWavefront,
        cmd::SaveZernikeStats,
        cmd::PdfReport,
        kIn,
        cmd::SaveImagesOfAll3DSurfaces,
        cmd::FftBatch,
        cmd::RemoveTestStandAstig,
        cmd::PlotAstigAndWaveMapStats,
        cmd::AverageIgrams,
        cmd::ExportNulledSmoothedWavefront,
        cmd::ReadZonescanSurfaceReport,
        cmd::Copy3DToClipboard,
        kOut,
        cmd::Print,
        cmd::Exit}},
      {"&Edit",
       {cmd::LightProperties3D, cmd::BackgroundColour3D, cmd::ClipboardToProfile,
        cmd::ExportProfileToClipboard, cmd::CopyZernikeStatsToClipboard}},
      {"&View",
       {cmd::ZernikeStats,
        cmd::ShadedGridOverlay,
        cmd::DrawProfilesOn3D,
        cmd::ShowOutliers,
        cmd::ProfileLeftAndRightAverage,
        cmd::ShowFoucaultProfile,
        cmd::EnlargeEdge,
        cmd::Scale,
        cmd::ZoomFit,
        cmd::ErrorMargins,
        cmd::LockXRotation,
        cmd::CalibrationIgrams,
        cmd::MetricRuler,
        cmd::InchRuler,
        cmd::ShowVortexDebug,
        cmd::ErrorEstimate,
        cmd::ShowTiltInfo,
        cmd::ExcludedAreas,
        cmd::Toolbar,
        cmd::StatusBar}},
      {"Configuration",
       {cmd::MirrorTestParameters,
        cmd::UseRed,
        cmd::UseGreen,
        cmd::UseBlue,
        cmd::UseAllColourChannels,
        cmd::SetOutlierThreshold,
        cmd::CalculateBathAstig,
        cmd::UseImageObstructionMask,
        kIn,
        cmd::RulerColour,
        cmd::OutsideEllipseColour,
        cmd::ObstructionColour,
        cmd::SelectedFringeColour,
        cmd::UnselectedFringeColour,
        cmd::OutlierPointsColour,
        kOut,
        cmd::SimulationSize,
        cmd::ContourLinesOnly,
        cmd::ContourLines,
        cmd::DefaultResizeValue,
        cmd::ExtendFringesPastEdge,
        cmd::NormaliseFringeContrast}},
      {"Fring Tracing Filter",
       {cmd::Gaussian3x3, cmd::Gaussian5x5, cmd::Gaussian7x7, cmd::Gaussian9x9}},
      {"Image Filters",
       {cmd::ContrastEnhance, cmd::Monochrome, cmd::Laplacian, cmd::Blur, cmd::Threshold,
        cmd::BrightnessAndContrast, cmd::RemoveOutlierFringePoints}},
      {"Transforms",
       {cmd::RotateInterferogram90CW, cmd::RotateFringe180, cmd::RotateFringe90CW,
        cmd::RotateFringe90CCW, cmd::RotateWavefront, cmd::RotateZernike,
        cmd::RotateFringeFiles90CW, cmd::RotateFringeFiles180, cmd::RotateFringeFiles90CCW,
        cmd::InverseFft, cmd::ResizeTo640Width, cmd::CenterAndCropToMirrorOutline,
        cmd::CropSameAsLastCrop, cmd::SubtractBackground, cmd::NormalizeZernikes,
        cmd::NormalizeWavefront}},
      {"Zernikes", {cmd::ViewTerms, cmd::WavefrontZernikes}},
      {"Help", {cmd::About, cmd::Help}},
  };
  std::vector<std::pair<std::string, std::vector<int>>> menus;
  // Shared by the Layout calls for the menus, so it ends up with the submenu titles of the whole
  // menu bar in order of appearance.
  std::vector<std::string> titles;
  for (const Menu& m : catalogue.menus())
    menus.emplace_back(m.title, Layout(m.items, titles));
  EXPECT_EQ(menus, expected);
  EXPECT_EQ(titles, (std::vector<std::string>{"Automation and Other stuff", "Colors"}));

  std::vector<int> toolbar;  // 0: a separator
  for (const ToolbarButton& b : catalogue.toolbar())
    toolbar.push_back(b.id);
  // Unlike the menu layouts, this list keeps the separators, so the grouping of the buttons is
  // compared as well as their order.
  EXPECT_EQ(toolbar, (std::vector<int>{cmd::OpenInterferogram,
                                       cmd::Save,
                                       cmd::SaveViewAsImage,
                                       0,
                                       cmd::ZoomIn,
                                       cmd::ZoomOut,
                                       0,
                                       cmd::BackgroundColour3D,
                                       cmd::LightProperties3D,
                                       cmd::WireFrameSolid3D,
                                       cmd::GreyOrColourSurface,
                                       cmd::PerspectiveOrtho,
                                       cmd::FlipViewTopToBottom,
                                       cmd::FlipViewLeftToRight,
                                       0,
                                       cmd::SubtractSet,
                                       cmd::PreviousSurface,
                                       cmd::NextSurface,
                                       0,
                                       cmd::RemoveZernikeFile}));
}

// The strings are compared character for character. Ampersands, trailing spaces, runs of blanks
// and the spelling are all part of what is expected, so tidying one here or in the catalogue alone
// makes the test fail.
TEST_F(CommandCatalogueTest, TextsAndKeysAreTheProgramsOwn) {
  struct Case {
    int id;
    const char* text;
    // Several keys may belong to one command, and their order counts because whole vectors are
    // compared. An empty list states that the command has no key.
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {cmd::OpenInterferogram, "Open Interferogram", {"Ctrl+O"}},
      {cmd::Save, "Save", {"Ctrl+S"}},
      {cmd::Exit, "E&xit", {}},
      {cmd::About, "&About Quellmark", {}},
      {cmd::DrawProfilesOn3D, "Draw Profiles On 3D ", {}},
      {cmd::EnlargeEdge, "Enlarge edge             Shift +B", {}},
      {cmd::SubtractSet, "subtract one zernike\\wavefront set from another", {}},
      {cmd::WireFrameSolid3D, "Wire Frame\\Solid 3d", {}},
      {cmd::FlipViewLeftToRight, "Flip vew left to right", {}},
      {cmd::SubtractBackground, "Subtract backgound", {}},
      {cmd::ViewTerms, "vew terms", {}},
      {cmd::ExportNulledSmoothedWavefront, "Export Artifical Nulled and smoothed Wavefront", {}},
      {cmd::Gaussian5x5, "5 X 5 Gausian", {}},
      {cmd::Gaussian9x9, "9 X 9 Gaussian", {}},
      {cmd::ZoomFit, "Zoom Fit", {"Z"}},
      {cmd::Toolbar, "&Toolbar", {}},
      {cmd::StatusBar, "&Status Bar", {}},
      {cmd::TraceOnModelInterferogram,
       "trace on a model interferogram, then optimise",
       {"P", "Shift+F"}},
      {cmd::EnlargeOutline, "enlarge the outline", {"+", "Num++"}},
      {cmd::NextMagnification, "next magnification", {"Shift+B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const Command* cmd = catalogue.Find(c.id);
    // Ends the test when the lookup fails, since the next lines dereference the pointer.
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->text, c.text);
    EXPECT_EQ(cmd->keys, c.keys);
  }
  EXPECT_EQ(catalogue.Find(cmd::GreyOrColourSurface)->prompt, "Use ranbow shading");
  EXPECT_EQ(catalogue.Find(cmd::RemoveZernikeFile)->prompt,
            "Remove this Zernike file from loaded files");
  EXPECT_EQ(catalogue.Find(cmd::Help)->prompt, "Show Help file");
  // An identifier that belongs to no command gives a null pointer, which FindViewKey's callers
  // must expect for an unknown key as well.
  EXPECT_EQ(catalogue.Find(12345), nullptr);
}

// Reads the enabled state in a session where nothing has been opened or computed. The table mixes
// commands that are disabled for lack of data with ones that have nothing to run, and lists those
// that must work from the start.
TEST_F(CommandCatalogueTest, InitialEnabledStates) {
  AnalysisSession& s = Session();
  struct Case {
    int id;
    bool enabled;
  };
  const Case cases[] = {
      {cmd::Save, false},                // "Save": the document never saves
      {cmd::Copy3DToClipboard, false},   // "Copy 3d to Clipboard": no handler
      {cmd::NormalizeWavefront, false},  // "Normalize Wavefront": no handler
      {cmd::NumericPadMinus, false},     // numeric-pad minus
      {cmd::ReadFringeFile, false},  // fringes, PDF, batch, star test: not part of the program yet
      {cmd::PdfReport, false},
      {cmd::FftBatch, false},
      {cmd::SimulationSize, false},
      {cmd::IncrementFringeOrder, false},
      {cmd::RotateInterferogram90CW, false},  // needs an interferogram
      {cmd::ZoomFit, false},
      {cmd::ZoomIn, false},
      {cmd::Gaussian9x9, false},
      {cmd::InverseFft, false},           // needs a spectrum
      {cmd::SaveFftWavefront, false},     // needs a wavefront
      {cmd::CropSameAsLastCrop, false},   // nothing cropped yet
      {cmd::SaveAverageZernikes, false},  // no average yet
      {cmd::EnlargeOutline, false},       // no outline to grow
      {cmd::OpenInterferogram, true},
      {cmd::ReadZernikeFiles, true},
      {cmd::SaveZernikeFile, true},
      {cmd::MirrorTestParameters, true},
      {cmd::LightProperties3D, true},
      {cmd::Scale, true},
      {cmd::Exit, true},
      {cmd::Help, true},
      {12345, false},  // unknown
  };
  // The lookup goes through IsEnabled and not Find, so the unknown identifier in the table must be
  // answered with false.
  for (const Case& c : cases)
    EXPECT_EQ(catalogue.IsEnabled(c.id, s), c.enabled) << c.id;
}

// Covers marks that start set as well as clear ones. A command that is no toggle must read as
// unchecked.
TEST_F(CommandCatalogueTest, InitialCheckMarks) {
  AnalysisSession& s = Session();
  struct Case {
    int id;
    bool checked;
  };
  const Case cases[] = {
      {cmd::UseAllColourChannels, true},  // "Use All color channels"
      {cmd::UseRed, false},               // "Use red"
      {cmd::ContourLines, true},          // "contour lines"
      {cmd::ContourLinesOnly, false},     // "Contour lines only"
      {cmd::DrawProfilesOn3D, true},      // "Draw Profiles On 3D "
      {cmd::PerspectiveOrtho, true},      // perspective projection
      {cmd::GreyOrColourSurface, true},   // rainbow shading
      {cmd::WireFrameSolid3D, true},      // wire frame
      {cmd::ZernikeStats, false},         // statistics not shown
      {cmd::Gaussian5x5, true},           // the 5 x 5 kernel
      {cmd::Gaussian3x3, false},
      {cmd::MetricRuler, false},
      {cmd::InchRuler, false},
      {cmd::LockXRotation, false},
      {cmd::ReadZernikeFiles, false},  // not a toggle
  };
  for (const Case& c : cases)
    EXPECT_EQ(catalogue.IsChecked(c.id, s), c.checked) << c.id;
}

// Runs each toggle once and compares its mark with the one before. The toggles share one session,
// so the effects of earlier ones are still in place when a later one runs.
TEST_F(CommandCatalogueTest, TogglesRunTheirOperationAndFlipTheirMark) {
  AnalysisSession& s = Session();
  for (int id : {cmd::ShadedGridOverlay, cmd::DrawProfilesOn3D, cmd::LockXRotation,
                 cmd::MetricRuler, cmd::InchRuler, cmd::ShowVortexDebug, cmd::ContourLinesOnly,
                 cmd::ContourLines, cmd::PerspectiveOrtho, cmd::FlipViewTopToBottom,
                 cmd::FlipViewLeftToRight, cmd::GreyOrColourSurface, cmd::WireFrameSolid3D}) {
    SCOPED_TRACE(id);
    // Read from the session and not assumed, because the starting marks differ: drawing profiles
    // on the 3D view starts set, the X rotation lock starts clear.
    const bool before = catalogue.IsChecked(id, s);
    EXPECT_TRUE(catalogue.Run(id, s));
    EXPECT_NE(catalogue.IsChecked(id, s), before);
  }
}

// Choosing one button of a group must clear the mark of the other. The display buttons are tried
// in both directions, the sidelobe filters in one.
TEST_F(CommandCatalogueTest, DisplayButtonsAreOneChoice) {
  AnalysisSession& s = Session();
  ASSERT_TRUE(catalogue.Run(cmd::Contour, s));  // "CONTOUR"
  EXPECT_TRUE(catalogue.IsChecked(cmd::Contour, s));
  EXPECT_FALSE(catalogue.IsChecked(cmd::Show3D, s));
  ASSERT_TRUE(catalogue.Run(cmd::Show3D, s));  // back to "3D"
  EXPECT_TRUE(catalogue.IsChecked(cmd::Show3D, s));
  EXPECT_FALSE(catalogue.IsChecked(cmd::Contour, s));
  ASSERT_TRUE(catalogue.Run(cmd::CircleSidelobeFilter, s));  // "Circle"
  EXPECT_TRUE(catalogue.IsChecked(cmd::CircleSidelobeFilter, s));
  EXPECT_FALSE(catalogue.IsChecked(cmd::HalfPlaneSidelobeFilter, s));
}

// The stepping commands act on whichever list is the current result source. The first half steps
// through three wavefronts, the second through two Zernike sets while the wavefront index has to
// stay where it was.
TEST_F(CommandCatalogueTest, SurfaceSteppingFollowsTheSource) {
  AnalysisSession& s = Session();
  for (int id : {cmd::NextSurface, cmd::PreviousSurface})
    EXPECT_FALSE(catalogue.IsEnabled(id, s)) << id;  // nothing to step through
  for (const char* name : {"a", "b", "c"}) {
    wavefront::LoadedWavefront e;
    e.name = name;
    e.outline = image::EllipseOutline(8, 8, 6, 6);
    // The test looks at list positions, so a 16 x 16 grid with nothing written to it is enough.
    e.grid = wavefront::WavefrontGrid(16, 16);
    s.wavefronts().AddWavefront(std::move(e));
  }
  s.presentation().UseSource(ResultSource::WavefrontList);
  // The toolbar's "next" and "Previous Surface" and the arrows of both list panels.
  struct Case {
    int id;
    int current;  // wavefront index afterwards, from 2
  } cases[] = {{cmd::NextSurface, 0},
               {cmd::PreviousSurface, 1},
               {cmd::NextZernikeSet, 0},
               {cmd::NextWavefront, 0},
               {cmd::PreviousListEntry, 1}};
  // With three entries, a step forward from index 2 wraps to 0 and a step back gives 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Index and source are set again for each case, so that a case does not depend on where the
    // previous command left them.
    s.wavefronts().SetCurrent(2);
    s.presentation().UseSource(ResultSource::WavefrontList);
    ASSERT_TRUE(catalogue.Run(c.id, s));
    EXPECT_EQ(s.wavefronts().list().CurrentIndex(), c.current);
  }
  // With the Zernike source the same commands step through the sets.
  for (const char* name : {"one", "two"}) {
    optics::ZernikeSet set;
    set.name = name;
    s.zernikes().AddZernikeSet(set);
  }
  s.presentation().UseSource(ResultSource::ZernikeSets);
  // Puts the wavefront index on a known value; the last expectation of the test uses it to show
  // that stepping through the sets left it alone.
  s.wavefronts().SetCurrent(2);
  for (int id : {cmd::NextSurface, cmd::NextWavefront, cmd::NextZernikeSet}) {
    SCOPED_TRACE(id);
    // The starting index is read and not assumed. With two sets, (before + 1) % 2 turns 0 into 1
    // and 1 into 0, so the three commands also pass through the wrap.
    const int before = s.zernikes().sets().CurrentIndex();
    ASSERT_TRUE(catalogue.Run(id, s));
    EXPECT_EQ(s.zernikes().sets().CurrentIndex(), (before + 1) % 2);
  }
  EXPECT_EQ(s.wavefronts().list().CurrentIndex(), 2);
}

// View keys are looked up separately from menu shortcuts. One command can answer to several keys,
// as the two plus keys show, while a shifted key and its plain letter lead to different commands.
TEST_F(CommandCatalogueTest, ViewKeysAreFoundByTheirKey) {
  struct Case {
    const char* key;
    int id;  // 0: no view key
  };
  const Case cases[] = {{"Shift+B", cmd::NextMagnification},
                        {"B", cmd::EdgeMagnifier},
                        {"Num++", cmd::EnlargeOutline},
                        {"+", cmd::EnlargeOutline},
                        {"_", cmd::ReduceOutline},
                        {"Left", cmd::ShiftOutlineLeft},
                        {"Shift+F", cmd::TraceOnModelInterferogram},
                        {"Num+-", cmd::NumericPadMinus},
                        {"Z", 0},  // a menu shortcut ("Zoom Fit"), not a view key
                        {"X", 0}};
  for (const Case& c : cases) {
    const Command* cmd = catalogue.FindViewKey(c.key);
    // A null result is turned into 0 so that "no view key" can stand in the same table as the
    // identifiers.
    EXPECT_EQ(cmd ? cmd->id : 0, c.id) << c.key;
  }
}

// Checks the marks and, for red, also the channel the interferogram really uses, so that a mark
// without its effect would be noticed.
TEST_F(CommandCatalogueTest, ChannelsAreOneChoice) {
  AnalysisSession& s = Session();
  ASSERT_TRUE(catalogue.Run(cmd::UseRed, s));
  EXPECT_TRUE(catalogue.IsChecked(cmd::UseRed, s));
  EXPECT_FALSE(catalogue.IsChecked(cmd::UseAllColourChannels, s));
  EXPECT_EQ(s.interferogram().igram().CurrentChannel(), image::Channel::kRed);
  ASSERT_TRUE(catalogue.Run(cmd::UseBlue, s));
  EXPECT_TRUE(catalogue.IsChecked(cmd::UseBlue, s));
  EXPECT_FALSE(catalogue.IsChecked(cmd::UseRed, s));
}

// Run reports a refusal by returning false. The prompter records the requests for a file, which
// lets the test show that a refused command did not get as far as a dialog.
TEST_F(CommandCatalogueTest, RunRefusesDisabledWindowAndUnknownCommands) {
  AnalysisSession& s = Session();
  EXPECT_FALSE(
      catalogue.Run(cmd::SaveAverageZernikes, s));  // no average: the save dialog must not open
  EXPECT_TRUE(prompter.fileRequests.empty());
  EXPECT_FALSE(catalogue.Run(cmd::Save, s));
  EXPECT_FALSE(catalogue.Run(cmd::Exit, s));
  EXPECT_FALSE(catalogue.Run(12345, s));
  // An enabled command runs its session operation: the open dialog is asked for.
  EXPECT_TRUE(catalogue.Run(cmd::ReadZernikeFiles, s));
  // A count of exactly one also shows that the refused commands before it asked for no file.
  EXPECT_EQ(prompter.fileRequests.size(), 1u);
}

//! Holds a background job running until the test lets it finish.
class BlockingJob {
 public:
  // The flag the job polls has its initial value before this body runs, so the job may begin at
  // once. The result of StartJob is kept because a job that did not start must not be waited for.
  explicit BlockingJob(AnalysisSession& s) : s_(s) {
    started_ =
        s.jobs().StartJob({"wait", [this](ProgressSink&, const std::function<void(Notification)>&) {
                             while (!release_)
                               std::this_thread::sleep_for(std::chrono::milliseconds(1));
                           }});
  }
  ~BlockingJob() { Finish(); }
  bool started() const { return started_; }
  // The flag is set before the wait; the other way round the wait would not end. Clearing started_
  // lets the destructor call this again after an explicit call without waiting a second time.
  void Finish() {
    release_ = true;
    if (started_) s_.jobs().WaitForJob();
    started_ = false;
  }

 private:
  AnalysisSession& s_;
  // Atomic because the test sets it while the job is reading it.
  std::atomic<bool> release_{false};
  bool started_ = false;
};

// Each listed command is first shown to be enabled, then refused by Run with the busy message.
// Afterwards the session is checked for side effects, and one of the refused commands is run again
// once the job has ended.
TEST_F(CommandCatalogueTest, WhileAJobRunsTheCommandsThatChangeDataAreRefused) {
  AnalysisSession& s = Session();
  BlockingJob job(s);
  ASSERT_TRUE(job.started());
  // Commands that change lists, coefficients or display data, enabled in a new session.
  for (int id : {cmd::ReadZernikeFiles,
                 cmd::ClearZernsAndFringes,
                 cmd::SaveZernikeFile,
                 cmd::ShadedGridOverlay,
                 cmd::DrawProfilesOn3D,
                 cmd::Scale,
                 cmd::UseRed,
                 cmd::MirrorTestParameters,
                 cmd::CalculateBathAstig,
                 cmd::RotateZernike,
                 cmd::NormalizeZernikes,
                 cmd::CalibrationIgrams,
                 cmd::ExcludedAreas,
                 cmd::Show3D,
                 cmd::Contour,
                 cmd::Profile,
                 cmd::Report,
                 cmd::ZernikeBased,
                 cmd::FftWavefront,
                 cmd::AllSurfacesAndContours,
                 cmd::ApplyLowPass,
                 cmd::EraseEllipse,
                 cmd::CenterAndEdge,
                 cmd::EdgeAndEdge,
                 cmd::LoadRegions,
                 cmd::SimulatedIgram,
                 cmd::SimulationNullSpherical,
                 cmd::SelectAllZernikeSets,
                 cmd::SelectNoZernikeSets,
                 cmd::PreviousListEntry,
                 cmd::NextZernikeSet}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(catalogue.IsEnabled(id, s));  // enabled: the refusal is the busy gate's
    // Resets the status pane, so that the busy message found below comes from this command and not
    // from the one before.
    s.presentation().SetStatusText(0, "Ready");
    EXPECT_FALSE(catalogue.Run(id, s));
    EXPECT_EQ(s.presentation().statusBar().panes[0], AnalysisSession::kBusyMessage);
  }
  EXPECT_TRUE(prompter.fileRequests.empty());  // no open or save dialog came up
  // Contour and the red channel were both among the refused commands. The display mode and channel
  // show that returning false really meant nothing was done.
  EXPECT_NE(s.presentation().mode(), DisplayMode::Contour);
  EXPECT_EQ(s.interferogram().igram().CurrentChannel(), image::Channel::kAll);
  // The panel controls that hand over a value go through the same gate.
  struct Control {
    int id;
    ControlInput input;
  };
  // These controls use the overload of Run that takes an input: a spin step, or a line of a list.
  for (const Control& c : {Control{cmd::EdgeOutsideSpin, ControlInput::Value(1)},
                           Control{cmd::EdgeCenterSpin, ControlInput::Value(-1)},
                           Control{cmd::HistoryList, ControlInput::Line(0, true)},
                           Control{cmd::ZernikeList, ControlInput::Line(0, true)},
                           Control{cmd::WavefrontList, ControlInput::Line(0, true)}}) {
    SCOPED_TRACE(c.id);
    s.presentation().SetStatusText(0, "Ready");
    EXPECT_FALSE(catalogue.Run(c.id, s, c.input));
    EXPECT_EQ(s.presentation().statusBar().panes[0], AnalysisSession::kBusyMessage);
  }
  // The view's own settings do not touch the lists: they still run.
  s.presentation().SetStatusText(0, "Ready");
  // Remembered so that the next check can see the setting change, not just Run returning true.
  const bool locked = s.surface().viewState().lockXRotation;
  EXPECT_TRUE(catalogue.Run(cmd::LockXRotation, s));
  EXPECT_NE(s.surface().viewState().lockXRotation, locked);
  EXPECT_TRUE(catalogue.Run(cmd::ColourScaleSpin, s, ControlInput::Value(1)));
  // The pane was reset before the two commands, so its text shows that neither of them met the
  // busy gate.
  EXPECT_EQ(s.presentation().statusBar().panes[0], "Ready");
  // Once the job is done the same command runs.
  job.Finish();
  EXPECT_TRUE(catalogue.Run(cmd::Contour, s));
  EXPECT_EQ(s.presentation().mode(), DisplayMode::Contour);
}

// The enabled check comes ahead of the busy check: a command that could not run anyway is refused
// without the busy message, because waiting for the job would not help the user.
TEST_F(CommandCatalogueTest, ADisabledCommandIsRefusedQuietlyEvenWhileAJobRuns) {
  AnalysisSession& s = Session();
  BlockingJob job(s);
  ASSERT_TRUE(job.started());
  s.presentation().SetStatusText(0, "Ready");
  for (int id : {cmd::SaveFftWavefront, cmd::RotateInterferogram90CW, cmd::Save})
    EXPECT_FALSE(catalogue.Run(id, s)) << id;
  // The same command ran without a value during a job in the test above, so here it is the value
  // that gets it refused.
  EXPECT_FALSE(catalogue.Run(cmd::LockXRotation, s, ControlInput::Value(1)));  // takes no value
  EXPECT_EQ(s.presentation().statusBar().panes[0], "Ready");
}

// The inputs of the window and the view (tab strip, opening a picture, the mouse, the view's
// timers, the terms dialogs) change data: the one busy gate refuses each while a job runs.
TEST_F(CommandCatalogueTest, WhileAJobRunsEveryInputThatChangesDataIsRefused) {
  AnalysisSession& s = Session();
  // Opened before the job starts, while the session still accepts changes. The click at the end of
  // the test needs this picture.
  s.interferogram().OnInterferogramOpened(raster::ArgbImage(300, 300, 0xFF808080),
                                          "/night/mirror.png");
  const int tab = s.presentation().activeTab();
  // A copy, not a reference, so that the comparisons after the job still see the state from before
  // it.
  const image::OutlineEditor outlines = s.interferogram().outlines();
  const size_t sets = s.zernikes().sets().Size();
  BlockingJob job(s);
  ASSERT_TRUE(job.started());
  // Collects the inputs met in the table. Comparing the set afterwards means that an input added
  // to or dropped from the catalogue fails the test until the list is updated.
  std::set<int> inputs;
  for (const Command& c : catalogue.commands()) {
    if (!c.input) continue;
    SCOPED_TRACE(c.text);
    inputs.insert(c.id);
    EXPECT_TRUE(c.needs & kChangesData);
    ASSERT_TRUE(catalogue.IsEnabled(c.id, s));  // enabled: the refusal is the busy gate's
    s.presentation().SetStatusText(0, "Ready");
    const ControlInput in = ControlInput::Point(150, 150);
    // Picks the overload that fits the command's action. Inputs that expect something other than a
    // point get one too, which does no harm here because the refusal has to come before the value
    // is used.
    EXPECT_FALSE(c.runWith ? catalogue.Run(c.id, s, in) : catalogue.Run(c.id, s));
    EXPECT_EQ(s.presentation().statusBar().panes[0], AnalysisSession::kBusyMessage);
  }
  EXPECT_EQ(inputs, (std::set<int>{cmd::input::SelectTab, cmd::input::OpenPicture,
                                   cmd::input::OpenRecentPicture, cmd::input::PictureLeftButton,
                                   cmd::input::PictureRightButton, cmd::input::SpectrumLeftButton,
                                   cmd::input::SpectrumRightButton, cmd::input::Timer,
                                   cmd::input::ApplyTerms}));
  EXPECT_TRUE(prompter.fileRequests.empty());  // no open dialog came up
  EXPECT_EQ(s.presentation().activeTab(), tab);
  EXPECT_EQ(s.interferogram().outlines().mirror, outlines.mirror);
  EXPECT_EQ(s.zernikes().sets().Size(), sets);
  // Once the job is done the inputs run.
  job.Finish();
  EXPECT_TRUE(catalogue.Run(cmd::input::SelectTab, s, ControlInput::Value(kInterferogramTab)));
  EXPECT_EQ(s.presentation().activeTab(), kInterferogramTab);
  // Mouse positions are in zoomed view units, so a picture position is multiplied by the zoom
  // before it is passed on.
  const double zoom = s.interferogram().igram().Zoom();
  EXPECT_TRUE(
      catalogue.Run(cmd::input::PictureLeftButton, s, ControlInput::Point(150 * zoom, 50 * zoom)));
  // One click must add exactly one edge point to the number in the copy taken at the start.
  EXPECT_EQ(s.interferogram().outlines().mirror.edgePoints.size(),
            outlines.mirror.edgePoints.size() + 1);
}

// Run returns true in all three cases, because the command itself was carried out. Whether a
// picture was opened is reported separately through lastOpen, which the window reads to decide
// what to tell the user.
TEST_F(CommandCatalogueTest, OpeningARecentPictureTellsTheWindowWhetherItOpenedOrIsGone) {
  AnalysisSession& s = Session();
  using Outcome = InterferogramDesk::OpenOutcome;
  const std::string gone = Path("gone.png");
  // No file was written under this path, so the outcome must be "missing", and the session itself
  // must show no message about it.
  ASSERT_TRUE(catalogue.Run(cmd::input::OpenRecentPicture, s, ControlInput::Text(gone)));
  EXPECT_EQ(s.interferogram().lastOpen(), Outcome::kMissing);
  EXPECT_TRUE(prompter.messages.empty());  // the window says that the file is gone
  const std::string picture = Path("m.png");
  // Writes a real 40 x 30 picture first. The expectations after it mean nothing if the file could
  // not be saved, hence the ASSERT.
  ASSERT_TRUE(raster::SaveImageFile(picture, raster::ArgbImage(40, 30, 0xFF808080), "image/png"));
  ASSERT_TRUE(catalogue.Run(cmd::input::OpenRecentPicture, s, ControlInput::Text(picture)));
  EXPECT_EQ(s.interferogram().lastOpen(), Outcome::kOpened);
  EXPECT_TRUE(s.interferogram().HasInterferogram());
  // The dialog cancelled: nothing opened.
  prompter.openFiles.push_back(std::nullopt);
  ASSERT_TRUE(catalogue.Run(cmd::input::OpenPicture, s));
  EXPECT_EQ(s.interferogram().lastOpen(), Outcome::kNothing);
}

// The same keys serve two outlines, and the display mode decides which one they change. The test
// goes from a new session to the spectrum and back to the picture, checking at both stops that the
// other outline stays as it was.
TEST_F(CommandCatalogueTest, OutlineKeysMoveTheSidelobeSelectorOnlyWhileTheSpectrumIsShown) {
  AnalysisSession& s = Session();
  EXPECT_EQ(OutlineTargetOf(s), OutlineTarget::kMirrorOutline);
  // A plain picture outlined by eight clicks on the edge of a centred circle.
  s.interferogram().OnInterferogramOpened(raster::ArgbImage(300, 300, 0xFF808080),
                                          "/night/mirror.png");
  const double zoom = s.interferogram().igram().Zoom();
  for (int k = 0; k < 8; ++k) {
    const double a = k * std::numbers::pi / 4;
    // The angle advances by 45 degrees a click. With centre 150 and radius 100, k = 0 lands on
    // (250, 150) and k = 2 on (150, 250), both scaled by the zoom.
    s.interferogram().LeftButtonDown((150 + 100 * std::cos(a)) * zoom,
                                     (150 + 100 * std::sin(a)) * zoom);
    s.interferogram().LeftButtonUp();
  }
  s.interferogram().SetChannel(image::Channel::kGreen);
  // Computing the spectrum also switches the display to it, which the next line makes sure of
  // before the keys are tried.
  ASSERT_TRUE(s.fourier().ComputeSpectrum());
  ASSERT_EQ(s.presentation().mode(), DisplayMode::FftView);
  EXPECT_EQ(OutlineTargetOf(s), OutlineTarget::kSidelobeSelector);

  // Both outlines are copied before the keys are used, to have something to compare with
  // afterwards.
  const image::EllipseOutline mirror = s.interferogram().outlines().mirror.outline;
  const image::EllipseOutline selector = s.fourier().fft().sidelobeSelector;
  ASSERT_TRUE(catalogue.Run(cmd::EnlargeOutline, s));
  ASSERT_TRUE(catalogue.Run(cmd::ShiftOutlineRight, s));
  EXPECT_GT(s.fourier().fft().sidelobeSelector.radiusX, selector.radiusX);
  EXPECT_GT(s.fourier().fft().sidelobeSelector.centreX, selector.centreX);
  EXPECT_EQ(s.interferogram().outlines().mirror.outline.radiusX, mirror.radiusX);
  EXPECT_EQ(s.interferogram().outlines().mirror.outline.centreX, mirror.centreX);

  // Away from the spectrum the same keys move the mirror outline.
  s.presentation().SelectTab(kInterferogramTab);
  ASSERT_NE(s.presentation().mode(), DisplayMode::FftView);
  EXPECT_EQ(OutlineTargetOf(s), OutlineTarget::kMirrorOutline);
  // Copied anew because the selector was enlarged and shifted above; the older copy would no
  // longer match.
  const image::EllipseOutline moved = s.fourier().fft().sidelobeSelector;
  ASSERT_TRUE(catalogue.Run(cmd::EnlargeOutline, s));
  EXPECT_GT(s.interferogram().outlines().mirror.outline.radiusX, mirror.radiusX);
  EXPECT_EQ(s.fourier().fft().sidelobeSelector.radiusX, moved.radiusX);
}

using RecentFileListTest = SessionTest;

// Reopening the store stands for a restart of the program. Order, the limit of four and removal
// must all come back from what was stored, not from the list object in memory.
TEST_F(RecentFileListTest, KeepsTheFourNewestFirstAcrossARestart) {
  {
    RecentFileList recent(*store);
    EXPECT_TRUE(recent.files().empty());
    // Five paths go into a list that holds four, so the first one, /a.png, drops out.
    for (const char* p : {"/a.png", "/b.png", "/c.png", "/d.png", "/e.png"})
      recent.Add(p);
    EXPECT_EQ(recent.files(), (std::vector<std::string>{"/e.png", "/d.png", "/c.png", "/b.png"}));
    recent.Add("/c.png");  // reopened: moves up, nothing drops out
    EXPECT_EQ(recent.files(), (std::vector<std::string>{"/c.png", "/e.png", "/d.png", "/b.png"}));
    // An empty path is ignored: it neither takes a place nor pushes another out.
    recent.Add("");
    EXPECT_EQ(recent.files().size(), 4u);
  }
  OpenStore();
  RecentFileList again(*store);
  EXPECT_EQ(again.files(), (std::vector<std::string>{"/c.png", "/e.png", "/d.png", "/b.png"}));
  again.Remove("/e.png");
  OpenStore();
  // A list built afresh from the reopened store shows that the removal was saved and that the rest
  // kept their order.
  EXPECT_EQ(RecentFileList(*store).files(),
            (std::vector<std::string>{"/c.png", "/d.png", "/b.png"}));
}

}  // namespace
}  // namespace qm::app
