/*
 * Covers the operations that tie the live coefficients to the list of sets. Averaging, subtracting
 * and adding a rotated set each store a result under a fixed or derived name, make it current and
 * copy it into the live coefficients; applying term changes goes the other way, from live to list.
 * The cases also fix the default term flags and what stays unchanged when there is nothing to work
 * on.
 */
#include "optics/zernike_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm::optics {
namespace {

ZernikeSet Named(const std::string& name, double z1, double z8) {
  ZernikeSet s;
  s.name = name;
  s.coefficients[1] = z1;
  s.coefficients[8] = z8;
  return s;
}

std::vector<std::string> Names(const ZernikeSetList& list) {
  std::vector<std::string> names;
  for (const ZernikeSet& s : list.Sets())
    names.push_back(s.name);
  return names;
}

using Names_ = std::vector<std::string>;

TEST(ZernikeState, DefaultFlags) {
  const ZernikeState plain;
  const ZernikeState astig(true, false);
  for (int j = 0; j < kZernikeTermCount; ++j) {
    SCOPED_TRACE(j);
    // Terms 4 and 5 are off by default, and the two constructor arguments switch them on one at a
    // time, the first for term 4 and the second for term 5.
    EXPECT_EQ(plain.surfaceTermEnabled[j], j >= 8);
    EXPECT_EQ(plain.nullTermEnabled[j], j <= 3 || j == 6 || j == 7);
    EXPECT_EQ(plain.live[j], 0.0);
    EXPECT_EQ(plain.lastAverage[j], 0.0);
  }
  EXPECT_TRUE(astig.surfaceTermEnabled[4]);
  EXPECT_FALSE(astig.surfaceTermEnabled[5]);
  EXPECT_TRUE(ZernikeState(false, true).surfaceTermEnabled[5]);
}

// The sets go straight into the list, so the live coefficients are still zero when a test begins.
class ThreeSetState : public testing::Test {
 protected:
  void SetUp() override {
    state.sets.AddZernikeSet(Named("A", 1, 0.5));
    state.sets.AddZernikeSet(Named("B", 2, -0.5));
    state.sets.AddZernikeSet(Named("C", 6, 0.25));
  }
  ZernikeState state;
};

TEST(ZernikeState, ApplyingTermChangesToTheFirstSetMovesItToTheEnd) {
  ZernikeState state;
  ZernikeSet a = Named("A", 1, 0.5);
  a.outline = {100, 90, 80, 79};
  a.obstruction = {100, 90, 20, 20};
  state.sets.AddZernikeSet(a);
  state.sets.AddZernikeSet(Named("B", 2, -0.5));
  state.sets.AddZernikeSet(Named("C", 6, 0.25));
  state.sets.SelectZernikeSet(0);
  // The live values replace the whole coefficient array of the current set, so they must start as
  // a copy of it; otherwise A would lose its terms 1 and 8 when the edit is applied.
  state.live = state.sets.At(0).coefficients;
  state.live[4] = 0.125;  // an edit in the terms dialog

  ApplyTermChangesToList(state);

  EXPECT_EQ(Names(state.sets), (Names_{"B", "C", "A"}));
  EXPECT_EQ(state.sets.CurrentIndex(), 2);
  // Only the coefficients are taken from the live values; the name and both outlines must carry
  // over from the set being replaced.
  const ZernikeSet& applied = *state.sets.Current();
  EXPECT_EQ(applied.name, "A");
  EXPECT_EQ(applied.coefficients[4], 0.125);
  EXPECT_EQ(applied.outline, (OutlineRecord{100, 90, 80, 79}));
  EXPECT_EQ(applied.obstruction, (OutlineRecord{100, 90, 20, 20}));
}

TEST(ZernikeState, ApplyingTermChangesWithNoSetAddsDefault) {
  ZernikeState state;
  state.live[8] = 0.3;
  ApplyTermChangesToList(state);
  ApplyTermChangesToList(state);  // replaces, does not duplicate
  ASSERT_EQ(Names(state.sets), (Names_{"Default"}));
  EXPECT_EQ(state.sets.At(0).coefficients[8], 0.3);
  EXPECT_TRUE(state.sets.At(0).outline.IsEmpty());
}

TEST_F(ThreeSetState, AverageOfTheSelectedSets) {
  state.sets.SetLineSelected(0, true);
  state.sets.SetLineSelected(2, true);
  ASSERT_TRUE(AverageSelected(state));
  EXPECT_EQ(Names(state.sets), (Names_{"A", "B", "C", "Average"}));
  EXPECT_EQ(state.sets.CurrentIndex(), 3);
  // Sets A and C are averaged: (1 + 6) / 2 = 3.5 and (0.5 + 0.25) / 2 = 0.375. Both are exact in
  // binary, so no tolerance is needed.
  EXPECT_EQ(state.live[1], 3.5);
  EXPECT_EQ(state.live[8], 0.375);
  EXPECT_EQ(state.lastAverage, state.live);
  EXPECT_EQ(state.sets.Current()->coefficients, state.live);

  // A second average replaces the first.
  state.sets.SelectNoZernikeSets();
  state.sets.SetLineSelected(1, true);
  ASSERT_TRUE(AverageSelected(state));
  EXPECT_EQ(Names(state.sets), (Names_{"A", "B", "C", "Average"}));
  EXPECT_EQ(state.lastAverage[1], 2.0);
}

TEST_F(ThreeSetState, AverageWithNothingSelectedChangesNothing) {
  state.live[3] = 9;
  EXPECT_FALSE(AverageSelected(state));
  EXPECT_EQ(state.sets.Size(), 3u);
  EXPECT_EQ(state.live[3], 9.0);
  EXPECT_EQ(state.lastAverage[1], 0.0);
}

TEST_F(ThreeSetState, SubtractTheChosenSetFromTheCurrentOne) {
  state.sets.SelectZernikeSet(2);  // C
  // The argument is the index of the set taken away from the current one: C - A gives 6 - 1 = 5 in
  // term 1 and 0.25 - 0.5 = -0.25 in term 8. An index outside the list returns no name and adds
  // nothing.
  const auto name = SubtractZernikeSet(state, 0);
  ASSERT_TRUE(name.has_value());
  EXPECT_EQ(*name, "C-A");
  EXPECT_EQ(Names(state.sets), (Names_{"A", "B", "C", "C-A"}));
  EXPECT_EQ(state.sets.CurrentIndex(), 3);
  EXPECT_EQ(state.live[1], 5.0);
  EXPECT_EQ(state.live[8], -0.25);
  EXPECT_EQ(state.sets.Current()->coefficients, state.live);
  EXPECT_FALSE(SubtractZernikeSet(state, 9).has_value());
  EXPECT_EQ(state.sets.Size(), 4u);
}

TEST(ZernikeState, SubtractOnAnEmptyListDoesNothing) {
  ZernikeState state;
  EXPECT_FALSE(SubtractZernikeSet(state, 0).has_value());
  EXPECT_TRUE(state.sets.Empty());
}

TEST_F(ThreeSetState, RotatedSetIsNamedRotate) {
  ZernikeCoefficients c{};
  c[4] = 1;
  AddRotatedSet(state, RotateZernikes(c, 90));
  // This call relies on the first one having made its result live. Term 4 goes from 1 to -1 and
  // back to 1 after 180 degrees in all; had live stayed zero, the check below would see 0. Both
  // results share one name, so the list gains a single line.
  AddRotatedSet(state, RotateZernikes(state.live, 90));
  EXPECT_EQ(Names(state.sets), (Names_{"A", "B", "C", "rotate"}));
  EXPECT_NEAR(state.live[4], 1.0, 1e-6);
  EXPECT_EQ(state.sets.Current()->coefficients, state.live);
}

TEST_F(ThreeSetState, ClearEmptiesTheListAndTheLiveCoefficients) {
  state.live[8] = 1;
  // This flag is off by default, so finding it still on after the clear shows that the term
  // switches are not reset.
  state.surfaceTermEnabled[0] = true;
  ClearZernikeSets(state);
  EXPECT_TRUE(state.sets.Empty());
  EXPECT_EQ(state.sets.CurrentIndex(), 0);
  EXPECT_EQ(state.live, ZernikeCoefficients{});
  EXPECT_TRUE(state.surfaceTermEnabled[0]);
}

}  // namespace
}  // namespace qm::optics
