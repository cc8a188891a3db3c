/*
 * Pins how the list of named sets keeps its order, its current index and its set of selected
 * lines. Adding a set puts it at the end and makes it current, dropping an earlier set of the same
 * name. The current index and the selection are separate state: some calls move only one of them,
 * while stepping and removing reset the selection to the new current line. The fixture starts from
 * A, B and C with C current and nothing selected.
 */
#include "optics/zernike_set_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm::optics {
namespace {

// Only term 1 is settable, which is enough to tell two sets of the same name apart.
ZernikeSet Named(const std::string& name, double z1 = 0) {
  ZernikeSet s;
  s.name = name;
  s.coefficients[1] = z1;
  return s;
}

std::vector<std::string> Names(const ZernikeSetList& list) {
  std::vector<std::string> names;
  for (const ZernikeSet& s : list.Sets())
    names.push_back(s.name);
  return names;
}

using Names_ = std::vector<std::string>;

class ThreeSets : public testing::Test {
 protected:
  void SetUp() override {
    list.AddZernikeSet(Named("A"));
    list.AddZernikeSet(Named("B"));
    list.AddZernikeSet(Named("C"));
  }
  ZernikeSetList list;
};

TEST(ZernikeSetList, StartsEmptyWithIndexZero) {
  ZernikeSetList list;
  EXPECT_TRUE(list.Empty());
  EXPECT_EQ(list.CurrentIndex(), 0);
  EXPECT_EQ(list.Current(), nullptr);
  // Stepping and removing on an empty list do nothing.
  list.NextZernikeSet();
  list.PreviousZernikeSet();
  list.RemoveCurrentZernikeSet();
  list.DeleteSelectedZernikeSets();
  EXPECT_TRUE(list.Empty());
  EXPECT_EQ(list.CurrentIndex(), 0);
  EXPECT_TRUE(list.Selection().empty());
}

TEST(ZernikeSetList, DefaultIsAPlaceholder) {
  struct Case {
    const char* what;
    std::vector<std::string> adds;
    Names_ expected;
  } cases[] = {
      {"Default replaces Default", {"Default", "Default"}, {"Default"}},
      {"B removes Default", {"Default", "B"}, {"B"}},
      {"Default added after B stays beside it", {"B", "Default"}, {"B", "Default"}},
      {"only the first Default goes", {"A", "Default", "B", "C"}, {"A", "B", "C"}},
      {"same name replaced and moved to the end", {"A", "B", "A"}, {"B", "A"}},
  };
  // In {"A", "Default", "B", "C"}, adding B takes out Default and adding C then finds none,
  // leaving A, B, C. Adding Default after B removes nothing, because the placeholder gives way
  // only to a set added later.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZernikeSetList list;
    for (const std::string& name : c.adds)
      list.AddZernikeSet(Named(name));
    EXPECT_EQ(Names(list), c.expected);
    EXPECT_EQ(list.CurrentIndex(), static_cast<int>(c.expected.size()) - 1);
    EXPECT_EQ(list.Current()->name, c.adds.back());
  }
}

TEST(ZernikeSetList, SameNameKeepsTheNewCoefficients) {
  ZernikeSetList list;
  list.AddZernikeSet(Named("A", 1.0));
  list.AddZernikeSet(Named("A", 2.0));
  ASSERT_EQ(list.Size(), 1u);
  EXPECT_EQ(list.At(0).coefficients[1], 2.0);
}

TEST(ZernikeSetList, WidestNameIsCountedInCharactersAndNeverShrinks) {
  ZernikeSetList list;
  // The two accented letters take two bytes each in UTF-8, so the name is 17 bytes long and a
  // count of bytes would fail here.
  list.AddZernikeSet(Named("/home/u/\xC3\xA9t\xC3\xA9.zrn"));  // "/home/u/été.zrn": 15 characters
  EXPECT_EQ(list.WidestNameLength(), 15);
  list.AddZernikeSet(Named("short"));
  EXPECT_EQ(list.WidestNameLength(), 15);
  list.Clear();
  EXPECT_EQ(list.WidestNameLength(), 15);
}

TEST_F(ThreeSets, NextAndPreviousWrapAround) {
  ASSERT_EQ(list.CurrentIndex(), 2);
  // The current line is the last one, so one step forward wraps to 0 and the step back returns to
  // 2. Each step also replaces the selection with the line it lands on.
  list.NextZernikeSet();
  EXPECT_EQ(list.CurrentIndex(), 0);
  EXPECT_EQ(list.Selection(), std::set<int>{0});
  list.PreviousZernikeSet();
  EXPECT_EQ(list.CurrentIndex(), 2);
  EXPECT_EQ(list.Selection(), std::set<int>{2});
  list.PreviousZernikeSet();
  EXPECT_EQ(list.CurrentIndex(), 1);
  EXPECT_EQ(list.Selection(), std::set<int>{1});
}

TEST_F(ThreeSets, SelectIgnoresLinesOutsideTheList) {
  // Choosing a line makes it current without adding it to the selection, which is why the
  // selection is still empty at the end of this test.
  list.SelectZernikeSet(1);
  EXPECT_EQ(list.CurrentIndex(), 1);
  list.SelectZernikeSet(3);
  list.SelectZernikeSet(-1);
  EXPECT_EQ(list.CurrentIndex(), 1);
  list.SetLineSelected(5, true);
  EXPECT_TRUE(list.Selection().empty());
}

TEST_F(ThreeSets, RemoveCurrentStepsBackAndSelectsIt) {
  // B is current while A and C are selected. Removing B steps back to index 0, and the earlier
  // selection is dropped in favour of that line alone.
  list.SelectZernikeSet(1);
  list.SetLineSelected(0, true);
  list.SetLineSelected(2, true);
  list.RemoveCurrentZernikeSet();
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(Names(list), (Names_{"A", "C"}));
  EXPECT_EQ(list.CurrentIndex(), 0);
  EXPECT_EQ(list.Selection(), std::set<int>{0});

  list.RemoveCurrentZernikeSet();  // index 0 stays 0
  EXPECT_EQ(Names(list), (Names_{"C"}));
  EXPECT_EQ(list.CurrentIndex(), 0);
  list.RemoveCurrentZernikeSet();
  EXPECT_TRUE(list.Empty());
  EXPECT_EQ(list.CurrentIndex(), 0);
  EXPECT_TRUE(list.Selection().empty());
}

TEST_F(ThreeSets, DeleteSelected) {
  struct Case {
    const char* what;
    std::vector<int> selected;
    Names_ expected;
    int current;
  } cases[] = {
      {"middle and last", {1, 2}, {"A"}, 0},
      {"first and last", {0, 2}, {"B"}, 0},
      {"last only", {2}, {"A", "B"}, 1},
      {"all", {0, 1, 2}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case works on a copy, so the fixture's three sets are intact for the next one.
    ZernikeSetList l = list;
    for (int i : c.selected)
      l.SetLineSelected(i, true);
    l.DeleteSelectedZernikeSets();
    EXPECT_EQ(Names(l), c.expected);
    EXPECT_EQ(l.CurrentIndex(), c.current);
    if (c.expected.empty())
      EXPECT_TRUE(l.Selection().empty());
    else
      EXPECT_EQ(l.Selection(), std::set<int>{c.current});
  }
}

TEST_F(ThreeSets, DeleteWithNothingSelectedDoesNothing) {
  list.SelectZernikeSet(1);
  list.DeleteSelectedZernikeSets();
  EXPECT_EQ(Names(list), (Names_{"A", "B", "C"}));
  EXPECT_EQ(list.CurrentIndex(), 1);
}

TEST_F(ThreeSets, SelectionFollowsTheLinesWhenOneIsReplaced) {
  // Re-adding "A" drops its line; the selection of "C" moves up with it.
  list.SetLineSelected(0, true);
  list.SetLineSelected(2, true);
  list.AddZernikeSet(Named("A"));
  EXPECT_EQ(Names(list), (Names_{"B", "C", "A"}));
  EXPECT_EQ(list.Selection(), std::set<int>{1});
}

TEST_F(ThreeSets, SelectAllNoneAndClear) {
  list.SelectAllZernikeSets();
  EXPECT_EQ(list.Selection(), (std::set<int>{0, 1, 2}));
  list.SelectNoZernikeSets();
  EXPECT_TRUE(list.Selection().empty());
  list.SelectAllZernikeSets();
  list.Clear();
  EXPECT_TRUE(list.Empty());
  EXPECT_TRUE(list.Selection().empty());
  EXPECT_EQ(list.CurrentIndex(), 0);
}

}  // namespace
}  // namespace qm::optics
