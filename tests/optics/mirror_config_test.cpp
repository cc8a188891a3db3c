/*
 * Exercises a mirror's configuration through its derived values, its one-line settings text, its
 * binary ini form and its comparison with data from another file. Assigning a field directly
 * leaves the F number, fringe spacing and null stale until Recompute, whereas reading the settings
 * text refreshes them. The ini tests work on bytes in memory where layout or damage matters, and
 * in a scratch folder where the file itself does. A rejected ini file must leave the configuration
 * as it was, which is checked by comparing settings texts or the name.
 */
#include "optics/mirror_config.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "base/binary_archive.h"
#include "support/scratch_folder.h"

namespace qm::optics {
namespace {

namespace fs = std::filesystem;

TEST(MirrorConfig, DefaultsAndDerivedValues) {
  MirrorConfig c;
  EXPECT_EQ(c.name, "Default");
  // The F number is radius / (2 × diameter): 2000 / 400 = 5.
  EXPECT_DOUBLE_EQ(c.fNumber, 5.0);
  EXPECT_DOUBLE_EQ(c.fringeSpacing, 1.0);
  // S = 200^4 1e6 / (384 2000^3 650)
  EXPECT_NEAR(c.nullPerConic, 0.8012820512820513, 1e-12);
  EXPECT_NEAR(c.ArtificialNullZ8(), -0.8012820512820513, 1e-12);
  // The switch is read when the null is asked for, so no Recompute is needed here.
  c.artificialNull = false;
  EXPECT_EQ(c.ArtificialNullZ8(), 0.0);
}

TEST(MirrorConfig, FringeSpacingFollowsPassAndTracing) {
  struct Case {
    bool doublePass;
    // Double pass and trace mode 1 each halve the spacing; together they give 1 × 0.5 × 0.5 =
    // 0.25.
    int traceMode;
    double spacing;
  } cases[] = {{false, 0, 1.0}, {true, 0, 0.5}, {false, 1, 0.5}, {true, 1, 0.25}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "double pass " << k.doublePass << " trace " << k.traceMode);
    MirrorConfig c;
    c.doublePass = k.doublePass;
    c.traceMode = k.traceMode;
    c.Recompute();
    EXPECT_DOUBLE_EQ(c.fringeSpacing, k.spacing);
  }
}

TEST(MirrorConfig, InchesAreConvertedForTheNullOnly) {
  MirrorConfig c;
  c.unitsMm = false;
  // The default mirror in inches, about 7.87 and 78.74. The null needs the conversion because
  // diameter^4 / radius^3 leaves one length over; the F number is a plain ratio and does not.
  c.diameter = 200.0 / 25.4;
  c.roc = 2000.0 / 25.4;
  c.Recompute();
  EXPECT_NEAR(c.nullPerConic, 0.8012820512820513, 1e-9);
  EXPECT_DOUBLE_EQ(c.fNumber, 5.0);
}

TEST(MirrorConfig, ZeroDiameterOrRadiusGiveNoNullAndNoInfinity) {
  MirrorConfig c;
  c.diameter = 0;
  c.Recompute();
  EXPECT_EQ(c.fNumber, 0.0);
  EXPECT_EQ(c.nullPerConic, 0.0);
  c.diameter = 200;
  // The radius is the divisor of the null, so it is tried on its own with a valid diameter.
  c.roc = 0;
  c.Recompute();
  EXPECT_EQ(c.nullPerConic, 0.0);
}

TEST(MirrorConfigSettingsText, WritesTheStoredLayout) {
  MirrorConfig c;
  // Diameter, radius, obstruction, conic and wavelength come first with six decimals, then the
  // double pass and artificial null flags, the name up to >>>, and the trace mode.
  EXPECT_EQ(c.ToSettingsText(),
            "200.000000,2000.000000,0.000000,-1.000000,650.000000,0 1 name=Default>>> 0");
}

TEST(MirrorConfigSettingsText, NameWithBlanksAndTraceModeSurviveARoundTrip) {
  MirrorConfig a;
  a.name = "My 10 inch f/4.5";
  a.diameter = 254;
  a.roc = 2286;
  a.obstruction = 60;
  a.conic = -0.95;
  a.wavelengthNm = 632.8;
  a.doublePass = true;
  a.artificialNull = false;
  a.traceMode = 1;
  MirrorConfig b;
  b.FromSettingsText(a.ToSettingsText());
  EXPECT_EQ(b.name, a.name);
  EXPECT_EQ(b.traceMode, 1);
  EXPECT_DOUBLE_EQ(b.diameter, 254);
  EXPECT_DOUBLE_EQ(b.roc, 2286);
  EXPECT_DOUBLE_EQ(b.obstruction, 60);
  EXPECT_DOUBLE_EQ(b.conic, -0.95);
  EXPECT_DOUBLE_EQ(b.wavelengthNm, 632.8);
  EXPECT_TRUE(b.doublePass);
  EXPECT_FALSE(b.artificialNull);
  // The spacing is not in the text; reading derives it again from the pass and trace settings.
  EXPECT_DOUBLE_EQ(b.fringeSpacing, 0.25);
}

TEST(MirrorConfigSettingsText, EmptyNameStaysEmpty) {
  MirrorConfig a;
  a.name = "";
  a.traceMode = 1;
  MirrorConfig b;
  b.FromSettingsText(a.ToSettingsText());
  EXPECT_EQ(b.name, "");
  EXPECT_EQ(b.traceMode, 1);
  EXPECT_EQ(b.ToSettingsText(), a.ToSettingsText());
}

TEST(MirrorConfigSettingsText, UnparsableFieldsKeepTheirValues) {
  MirrorConfig c;
  // The third field is no number and the rest are missing: both cases keep what the object held,
  // while the two fields before them are taken.
  c.FromSettingsText("150,1200,abc");
  EXPECT_DOUBLE_EQ(c.diameter, 150);
  EXPECT_DOUBLE_EQ(c.roc, 1200);
  EXPECT_DOUBLE_EQ(c.obstruction, 0);
  EXPECT_DOUBLE_EQ(c.conic, -1);
  EXPECT_EQ(c.name, "Default");
  EXPECT_DOUBLE_EQ(c.fNumber, 4.0);  // Recompute ran
}

TEST(MirrorConfigSettingsText, EmptyTextGivesTheDefaults) {
  MirrorConfig c;
  c.FromSettingsText("");
  EXPECT_EQ(c.ToSettingsText(), MirrorConfig().ToSettingsText());
}

// Qt applications take the number format from the user's locale; ours must not.
TEST(MirrorConfigSettingsText, GermanLocaleStillWritesAndReadsAFullStop) {
  const char* old = setlocale(LC_ALL, nullptr);
  // Copied because a later setlocale call may overwrite the string that the pointer refers to.
  const std::string saved = old ? old : "C";
  if (!setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 locale not installed";
  char probe[32];
  std::snprintf(probe, sizeof probe, "%.1f", 0.5);
  EXPECT_STREQ(probe, "0,5") << "the locale is not in effect, the test proves nothing";
  MirrorConfig c;
  const std::string text = c.ToSettingsText();
  MirrorConfig back;
  back.diameter = 1;
  // A reader that followed the German locale would stop at the full stop and get 123 instead of
  // 123.25.
  back.FromSettingsText("123.25,2000.5,0,-1,650,0 1 name=x>>> 0");
  // Restored before the checks, since the locale applies to the whole process.
  setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(text.substr(0, 10), "200.000000");
  EXPECT_DOUBLE_EQ(back.diameter, 123.25);
  EXPECT_DOUBLE_EQ(back.roc, 2000.5);
}

class IniFileTest : public testing_support::ScratchFolderTest {};

// The fields set here all differ from the defaults, so a reader that skipped one would be noticed.
// Recompute comes last so that the derived values agree with them.
MirrorConfig Sample() {
  MirrorConfig c;
  c.name = "Zw\u00f6lfz\u00f6ller";  // non-ASCII: stored as UTF-16
  c.diameter = 305;
  c.roc = 3050;
  c.conic = -1.02;
  c.obstruction = 70;
  c.wavelengthNm = 532;
  c.doublePass = true;
  c.traceMode = 1;
  c.flipLeftRight = true;
  c.flipVertical = true;
  c.Recompute();
  return c;
}

TEST_F(IniFileTest, RoundTripKeepsEveryField) {
  const MirrorConfig a = Sample();
  ASSERT_TRUE(a.SaveIniFile(Path("a.ini")));
  MirrorConfig b;
  std::string error;
  ASSERT_TRUE(b.ReadIniFile(Path("a.ini"), &error)) << error;
  EXPECT_EQ(b.name, a.name);
  EXPECT_EQ(b.ToSettingsText(), a.ToSettingsText());
  // The settings text compared above carries no flips, so they are checked on their own.
  EXPECT_TRUE(b.flipLeftRight);
  EXPECT_TRUE(b.flipVertical);
  EXPECT_DOUBLE_EQ(b.fringeSpacing, 0.25);
  EXPECT_DOUBLE_EQ(b.nullPerConic, a.nullPerConic);
  EXPECT_DOUBLE_EQ(b.fNumber, 5.0);
}

TEST_F(IniFileTest, LayoutStartsWithAUtf16ArchiveString) {
  MirrorConfig c;
  c.name = "abc";
  const std::string bytes = c.ToIniBytes();
  ASSERT_GE(bytes.size(), 10u);
  // FF FE FF marks a UTF-16 string, and the fourth byte is its length in characters, not bytes.
  // The text follows with the low byte first.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE\xFF\x03", 4));
  EXPECT_EQ(bytes.substr(4, 6), std::string("a\0b\0c\0", 6));
  // name 4 + 6, then 4 ints, 7 doubles and the 2 flip ints
  EXPECT_EQ(bytes.size(), 10u + 4 * 4 + 8 * 7 + 4 * 2);
}

TEST_F(IniFileTest, FileOf84BytesOrLessLeavesTheFlipsUnchanged) {
  // An empty name makes the whole file, flips included, exactly 84 bytes.
  MirrorConfig a;
  a.name = "";
  a.flipLeftRight = true;
  a.flipVertical = true;
  // The sum is 4 for the name header, 16 for the ints, 56 for the doubles and 8 for the flips.
  // Flips are read only from files above 84 bytes, so these two do not come back.
  ASSERT_EQ(a.ToIniBytes().size(), 84u);
  MirrorConfig b;
  ASSERT_TRUE(b.FromIniBytes(a.ToIniBytes()));
  EXPECT_FALSE(b.flipLeftRight);
  EXPECT_FALSE(b.flipVertical);
  // An earlier file without the flips, long enough to pass 84 bytes, reads too.
  MirrorConfig old;
  old.name = "a fairly long mirror name";
  std::string bytes = old.ToIniBytes();
  // Cuts off the two flip ints: 25 characters give 4 + 50 + 80 = 134 bytes, of which 126 remain.
  bytes.resize(bytes.size() - 8);
  MirrorConfig c;
  // Set beforehand to show that absent flips keep the old value and are not reset to false.
  c.flipVertical = true;
  ASSERT_TRUE(c.FromIniBytes(bytes));
  EXPECT_TRUE(c.flipVertical);
  EXPECT_EQ(c.name, old.name);
}

TEST_F(IniFileTest, TruncatedOrDamagedFilesChangeNothing) {
  const std::string good = Sample().ToIniBytes();
  MirrorConfig before;
  before.name = "kept";
  // Tries each shorter length, so the cut falls inside the name, between fields and within them.
  for (size_t n = 0; n < good.size(); ++n) {
    if (n == good.size() - 8) continue;  // the earlier layout without flips is valid
    SCOPED_TRACE(testing::Message() << "first " << n << " bytes");
    MirrorConfig c = before;
    std::string error;
    EXPECT_FALSE(c.FromIniBytes(good.substr(0, n), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(c.ToSettingsText(), before.ToSettingsText());
  }
  // A name length that runs past the end of the file.
  std::string longName = good;
  // The length byte now claims 254 characters, or 508 bytes, where the 40 bytes passed on leave 36
  // after the header.
  longName[3] = '\xFE';
  MirrorConfig c = before;
  EXPECT_FALSE(c.FromIniBytes(longName.substr(0, 40)));
  EXPECT_EQ(c.name, "kept");
  // A 32-bit length of four billion characters must not be allocated.
  BinaryWriter w;
  w.Byte(0xFF);
  w.UInt16(0xFFFE);
  w.Byte(0xFF);
  w.UInt16(0xFFFF);
  w.Int32(-2);
  EXPECT_FALSE(c.FromIniBytes(w.bytes() + std::string(100, '\0')));
}

TEST_F(IniFileTest, ReadFailureNamesTheFileAndKeepsTheConfiguration) {
  Write("bad.ini", "not a configuration");
  MirrorConfig c = Sample();
  std::string error;
  EXPECT_FALSE(c.ReadIniFile(Path("bad.ini"), &error));
  // The message has to begin with the path and this sentence; further detail may follow.
  EXPECT_EQ(error.rfind(Path("bad.ini") + " is not a valid mirror configuration file.", 0), 0u)
      << error;
  EXPECT_EQ(c.ToSettingsText(), Sample().ToSettingsText());
  EXPECT_FALSE(c.ReadIniFile(Path("missing.ini"), &error));
}

TEST_F(IniFileTest, FailedWriteKeepsTheOldFile) {
  ASSERT_TRUE(Sample().SaveIniFile(Path("keep.ini")));
  std::string error;
  // The parent folders do not exist, so the file cannot be created.
  EXPECT_FALSE(Sample().SaveIniFile((dir_ / "no" / "such" / "dir.ini").string(), &error));
  EXPECT_NE(error.find("Could not write the mirror configuration file"), std::string::npos);
  MirrorConfig c;
  EXPECT_TRUE(c.ReadIniFile(Path("keep.ini")));
  EXPECT_EQ(fs::directory_entry(dir_ / "keep.ini").file_size(), Sample().ToIniBytes().size());
}

TEST(ReconcileWithFileData, KeepReplaceAndFringeDirection) {
  // The order is wavelength, diameter, radius, conic, fringe spacing; the warning lists the
  // wavelength fourth instead.
  MirrorFileData file{532, 254, 2286, -0.9, 1.0};
  {
    MirrorConfig c;
    std::string shownTitle, shownValues;
    // The callback gives the answer to the warning: true takes the file's values, false keeps the
    // configuration.
    const bool replaced = ReconcileWithFileData(c, "m.frn", file, [&](const MirrorDataWarning& w) {
      shownTitle = w.fileColumnTitle;
      shownValues = w.fileValues;
      return false;
    });
    EXPECT_FALSE(replaced);
    EXPECT_EQ(shownTitle, "m.frn");
    EXPECT_EQ(shownValues, "254.000\n2286.000\n-0.900\n532.000\n 1.000\n");
    EXPECT_DOUBLE_EQ(c.diameter, 200);
  }
  {
    MirrorConfig c;
    c.doublePass = true;
    EXPECT_TRUE(
        ReconcileWithFileData(c, "m.frn", file, [](const MirrorDataWarning&) { return true; }));
    EXPECT_DOUBLE_EQ(c.diameter, 254);
    EXPECT_DOUBLE_EQ(c.roc, 2286);
    EXPECT_DOUBLE_EQ(c.conic, -0.9);
    EXPECT_DOUBLE_EQ(c.wavelengthNm, 532);
    EXPECT_DOUBLE_EQ(c.fringeSpacing, 0.5);  // follows the pass setting, not the file
  }
  {
    MirrorConfig c;
    int asked = 0;
    MirrorFileData same{650, 200, 2000, -1, -1.0};  // equal but for the reversed direction
    ReconcileWithFileData(c, "m.frn", same,
                          [&](const MirrorDataWarning&) { return ++asked, false; });
    EXPECT_EQ(asked, 1);
    // The reversed direction is taken over even though the answer was to keep the configuration.
    EXPECT_DOUBLE_EQ(c.fringeSpacing, -1.0);
    MirrorConfig d;
    MirrorFileData equal{650, 200, 2000, -1, 1.0};
    ReconcileWithFileData(d, "m.frn", equal,
                          [&](const MirrorDataWarning&) { return ++asked, true; });
    EXPECT_EQ(asked, 1);  // all five equal: no question
  }
}

}  // namespace
}  // namespace qm::optics
