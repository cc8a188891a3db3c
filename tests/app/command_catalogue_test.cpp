#include "app/command_catalogue.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "session_fixture.h"

namespace qm::app {
namespace {

class CommandCatalogueTest : public SessionTest {
 protected:
  CommandCatalogue catalogue;
};

void CollectMenuIds(const std::vector<MenuEntry>& entries, std::vector<int>& ids) {
  for (const MenuEntry& e : entries) {
    if (e.kind == MenuEntry::Kind::kSubmenu)
      CollectMenuIds(e.items, ids);
    else if (e.kind != MenuEntry::Kind::kSeparator)
      ids.push_back(e.id);
  }
}

TEST_F(CommandCatalogueTest, IdentifiersAreUniqueAndEveryEntryIsACommand) {
  std::set<int> seen;
  for (const Command& c : catalogue.commands()) {
    EXPECT_TRUE(seen.insert(c.id).second) << "duplicate " << c.id;
    EXPECT_FALSE(c.text.empty()) << c.id;
    EXPECT_TRUE(c.enabled) << c.id;
    EXPECT_TRUE(c.windowCommand || c.run || !c.enabled(Session())) << c.id << " has no action";
    // A check rule makes a checkable item; only the window keeps check marks of its own.
    EXPECT_EQ(c.checkable && !c.windowCommand, static_cast<bool>(c.checked)) << c.id;
  }
  std::vector<int> menuIds;
  for (const Menu& m : catalogue.menus())
    CollectMenuIds(m.items, menuIds);
  std::set<int> placed;
  for (int id : menuIds) {
    EXPECT_NE(catalogue.Find(id), nullptr) << id;
    EXPECT_TRUE(placed.insert(id).second) << id << " is in the menus twice";
  }
  for (const ToolbarButton& b : catalogue.toolbar())
    if (b.id != 0) {
      EXPECT_NE(catalogue.Find(b.id), nullptr) << b.id;
      placed.insert(b.id);
    }
  // Every command is reachable: from a menu, the toolbar, a key of the view or a panel.
  for (const Command& c : catalogue.commands())
    EXPECT_TRUE(placed.count(c.id) || c.viewKey || c.panelControl) << c.id << " " << c.text;
}

//! A menu as "Title: id id > Submenu: id id < id …" (separators and the recent files left out).
std::string Layout(const std::vector<MenuEntry>& entries) {
  std::string out;
  for (const MenuEntry& e : entries) {
    if (e.kind == MenuEntry::Kind::kSubmenu)
      out += " > " + e.text + ":" + Layout(e.items) + " <";
    else if (e.kind == MenuEntry::Kind::kCommand)
      out += " " + std::to_string(e.id);
  }
  return out;
}

TEST_F(CommandCatalogueTest, MenusAndToolbarInTheirOrder) {
  const std::vector<std::string> expected = {
      "&File: 57601 32780 32815 32871 32902 32793 32792 32816 32817 32841 32870 32901 32963 "
      "32973 > Automation and Other stuff: 32976 32955 32980 32962 32922 32979 32872 32827 < "
      "57609 57665",
      "&Edit: 32777 32778 32873 32874 32877",
      "&View: 32828 32975 32977 32843 32851 32918 32950 32784 32845 32948 32904 32923 32946 "
      "32945 32951 32954 32990 59392 59393",
      "Configuration: 32838 32819 32820 32821 32822 32844 32914 32924 > Colors: 32929 32930 "
      "32931 32933 32934 32935 < 32956 32964 32966 32978",
      "Fring Tracing Filter: 32806 32807 32808 32943",
      "Image Filters: 32823 32824 32846 32868 1103 32940 32842",
      "Transforms: 32829 32833 32831 32847 32903 32953 32834 32835 32836 32854 32936 32937 "
      "32944 32959 32969 32970",
      "Zernikes: 32785 32915",
      "Help: 57664 32825",
  };
  std::vector<std::string> menus;
  for (const Menu& m : catalogue.menus())
    menus.push_back(m.title + ":" + Layout(m.items));
  EXPECT_EQ(menus, expected);

  std::string toolbar;
  for (const ToolbarButton& b : catalogue.toolbar())
    toolbar += b.id ? " " + std::to_string(b.id) : " |";
  EXPECT_EQ(toolbar,
            " 57601 57603 32841 | 32813 32814 | 32778 32777 32775 32783 32906 32908 32909 | 32790 "
            "32791 32786 | 32797");
}

TEST_F(CommandCatalogueTest, TextsAndKeysAreTheProgramsOwn) {
  struct Case {
    int id;
    const char* text;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {57601, "Open Interferogram", {"Ctrl+O"}},
      {57603, "Save", {"Ctrl+S"}},
      {57665, "E&xit", {}},
      {57664, "&About Quellmark", {}},
      {32977, "Draw Profiles On 3D ", {}},
      {32950, "Enlarge edge             Shift +B", {}},
      {32790, "subtract one zernike\\wavefront set from another", {}},
      {32775, "Wire Frame\\Solid 3d", {}},
      {32909, "Flip vew left to right", {}},
      {32959, "Subtract backgound", {}},
      {32785, "vew terms", {}},
      {32979, "Export Artifical Nulled and smoothed Wavefront", {}},
      {32807, "5 X 5 Gausian", {}},
      {32943, "9 X 9 Gaussian", {}},
      {32845, "Zoom Fit", {"Z"}},
      {59392, "&Toolbar", {}},
      {59393, "&Status Bar", {}},
      {32925, "trace on a model interferogram, then optimise", {"P", "Shift+F"}},
      {32859, "enlarge the outline", {"+", "Num++"}},
      {32960, "next magnification", {"Shift+B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const Command* cmd = catalogue.Find(c.id);
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->text, c.text);
    EXPECT_EQ(cmd->keys, c.keys);
  }
  EXPECT_EQ(catalogue.Find(32783)->prompt, "Use ranbow shading");
  EXPECT_EQ(catalogue.Find(32797)->prompt, "Remove this Zernike file from loaded files");
  EXPECT_EQ(catalogue.Find(kHelpCommand)->prompt, "Show Help file");
  EXPECT_EQ(catalogue.Find(12345), nullptr);
}

TEST_F(CommandCatalogueTest, InitialEnabledStates) {
  AnalysisSession& s = Session();
  struct Case {
    int id;
    bool enabled;
  };
  const Case cases[] =
      {
          {57603, false},  // "Save": the document never saves
          {32827, false},  // "Copy 3d to Clipboard": no handler
          {32970, false},  // "Normalize Wavefront": no handler
          {32927, false},  // numeric-pad minus
          {32815, false},  // fringes, PDF, batch, star test: not part of the program yet
          {32973, false}, {32955, false}, {32956, false}, {1097, false},
          {32829, false},                                                  // needs an interferogram
          {32845, false}, {32813, false}, {32943, false}, {32854, false},  // needs a spectrum
          {32901, false},                                                  // needs a wavefront
          {32944, false},                                                  // nothing cropped yet
          {32792, false},                                                  // no average yet
          {32859, false},                                                  // no outline to grow
          {57601, true},  {32780, true},  {32817, true},  {32838, true},
          {32777, true},  {32784, true},  {57665, true},  {32825, true},
          {12345, false},  // unknown
      };
  for (const Case& c : cases)
    EXPECT_EQ(catalogue.IsEnabled(c.id, s), c.enabled) << c.id;
}

TEST_F(CommandCatalogueTest, InitialCheckMarks) {
  AnalysisSession& s = Session();
  struct Case {
    int id;
    bool checked;
  };
  const Case cases[] = {
      {32822, true},   // "Use All color channels"
      {32819, false},  // "Use red"
      {32966, true},   // "contour lines"
      {32964, false},  // "Contour lines only"
      {32977, true},   // "Draw Profiles On 3D "
      {32906, true},   // perspective projection
      {32783, true},   // rainbow shading
      {32775, true},   // wire frame
      {32828, false},  // statistics not shown
      {32807, true},   // the 5 x 5 kernel
      {32806, false}, {32946, false}, {32945, false},
      {32904, false}, {32780, false},  // not a toggle
  };
  for (const Case& c : cases)
    EXPECT_EQ(catalogue.IsChecked(c.id, s), c.checked) << c.id;
}

TEST_F(CommandCatalogueTest, TogglesRunTheirOperationAndFlipTheirMark) {
  AnalysisSession& s = Session();
  for (int id : {32975, 32977, 32904, 32946, 32945, 32951, 32964, 32966, 32906, 32908, 32909, 32783,
                 32775}) {
    SCOPED_TRACE(id);
    const bool before = catalogue.IsChecked(id, s);
    EXPECT_TRUE(catalogue.Run(id, s));
    EXPECT_NE(catalogue.IsChecked(id, s), before);
  }
}

TEST_F(CommandCatalogueTest, DisplayButtonsAreOneChoice) {
  AnalysisSession& s = Session();
  ASSERT_TRUE(catalogue.Run(1429, s));  // "CONTOUR"
  EXPECT_TRUE(catalogue.IsChecked(1429, s));
  EXPECT_FALSE(catalogue.IsChecked(1430, s));
  ASSERT_TRUE(catalogue.Run(1430, s));  // back to "3D"
  EXPECT_TRUE(catalogue.IsChecked(1430, s));
  EXPECT_FALSE(catalogue.IsChecked(1429, s));
  ASSERT_TRUE(catalogue.Run(1305, s));  // "Circle"
  EXPECT_TRUE(catalogue.IsChecked(1305, s));
  EXPECT_FALSE(catalogue.IsChecked(1306, s));
}

TEST_F(CommandCatalogueTest, SurfaceSteppingFollowsTheSource) {
  AnalysisSession& s = Session();
  for (int id : {32786, 32791})
    EXPECT_FALSE(catalogue.IsEnabled(id, s)) << id;  // nothing to step through
  for (const char* name : {"a", "b", "c"}) {
    wavefront::LoadedWavefront e;
    e.name = name;
    e.outline = image::EllipseOutline(8, 8, 6, 6);
    e.grid = wavefront::WavefrontGrid(16, 16);
    s.wavefronts().AddWavefront(std::move(e));
  }
  s.presentation().UseSource(ResultSource::WavefrontList);
  // The toolbar's "next" and "Previous Surface" and the arrows of both list panels.
  struct Case {
    int id;
    int current;  // wavefront index afterwards, from 2
  } cases[] = {{32786, 0}, {32791, 1}, {1251, 0}, {1253, 0}, {1252, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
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
  s.wavefronts().SetCurrent(2);
  for (int id : {32786, 1253, 1251}) {
    SCOPED_TRACE(id);
    const int before = s.zernikes().sets().CurrentIndex();
    ASSERT_TRUE(catalogue.Run(id, s));
    EXPECT_EQ(s.zernikes().sets().CurrentIndex(), (before + 1) % 2);
  }
  EXPECT_EQ(s.wavefronts().list().CurrentIndex(), 2);
}

TEST_F(CommandCatalogueTest, ViewKeysAreFoundByTheirKey) {
  struct Case {
    const char* key;
    int id;  // 0: no view key
  };
  const Case cases[] = {{"Shift+B", 32960},
                        {"B", 32939},
                        {"Num++", 32859},
                        {"+", 32859},
                        {"_", 32860},
                        {"Left", 32861},
                        {"Shift+F", 32925},
                        {"Num+-", 32927},
                        {"Z", 0},  // a menu shortcut ("Zoom Fit"), not a view key
                        {"X", 0}};
  for (const Case& c : cases) {
    const Command* cmd = catalogue.FindViewKey(c.key);
    EXPECT_EQ(cmd ? cmd->id : 0, c.id) << c.key;
  }
}

TEST_F(CommandCatalogueTest, ChannelsAreOneChoice) {
  AnalysisSession& s = Session();
  ASSERT_TRUE(catalogue.Run(32819, s));
  EXPECT_TRUE(catalogue.IsChecked(32819, s));
  EXPECT_FALSE(catalogue.IsChecked(32822, s));
  EXPECT_EQ(s.interferogram().igram().CurrentChannel(), image::Channel::kRed);
  ASSERT_TRUE(catalogue.Run(32821, s));
  EXPECT_TRUE(catalogue.IsChecked(32821, s));
  EXPECT_FALSE(catalogue.IsChecked(32819, s));
}

TEST_F(CommandCatalogueTest, RunRefusesDisabledWindowAndUnknownCommands) {
  AnalysisSession& s = Session();
  EXPECT_FALSE(catalogue.Run(32792, s));  // no average: the save dialog must not open
  EXPECT_TRUE(prompter.fileRequests.empty());
  EXPECT_FALSE(catalogue.Run(57603, s));
  EXPECT_FALSE(catalogue.Run(kExitCommand, s));
  EXPECT_FALSE(catalogue.Run(12345, s));
  // An enabled command runs its session operation: the open dialog is asked for.
  EXPECT_TRUE(catalogue.Run(32780, s));
  EXPECT_EQ(prompter.fileRequests.size(), 1u);
}

using RecentFileListTest = SessionTest;

TEST_F(RecentFileListTest, KeepsTheFourNewestFirstAcrossARestart) {
  {
    RecentFileList recent(*store);
    EXPECT_TRUE(recent.files().empty());
    for (const char* p : {"/a.png", "/b.png", "/c.png", "/d.png", "/e.png"})
      recent.Add(p);
    EXPECT_EQ(recent.files(), (std::vector<std::string>{"/e.png", "/d.png", "/c.png", "/b.png"}));
    recent.Add("/c.png");  // reopened: moves up, nothing drops out
    EXPECT_EQ(recent.files(), (std::vector<std::string>{"/c.png", "/e.png", "/d.png", "/b.png"}));
    recent.Add("");
    EXPECT_EQ(recent.files().size(), 4u);
  }
  OpenStore();
  RecentFileList again(*store);
  EXPECT_EQ(again.files(), (std::vector<std::string>{"/c.png", "/e.png", "/d.png", "/b.png"}));
  again.Remove("/e.png");
  OpenStore();
  EXPECT_EQ(RecentFileList(*store).files(),
            (std::vector<std::string>{"/c.png", "/d.png", "/b.png"}));
}

}  // namespace
}  // namespace qm::app
