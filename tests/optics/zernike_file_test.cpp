/*
 * Exercises reading and writing of coefficient files and of the statistics table, using real files
 * in a scratch folder. Writing is checked byte for byte, then by a round trip through the reader.
 * The reader is fed short, glued, overlong and unusable input to fix how many numbers it accepts
 * and which terms it leaves alone. Prefilled coefficient arrays make untouched terms visible.
 */
#include "optics/zernike_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/file_io.h"
#include "support/scratch_folder.h"

namespace qm::optics {
namespace {

namespace fs = std::filesystem;

class ZernikeFileTest : public testing_support::ScratchFolderTest {
 protected:
  static std::string Read(const std::string& path) {
    std::string bytes;
    // The read is capped at 1 MiB. EXPECT is used because ASSERT needs a function returning void,
    // so after a failed read the test goes on with whatever bytes holds.
    EXPECT_TRUE(ReadWholeFile(path, 1 << 20, bytes));
    return bytes;
  }

  fs::path dir_;
};

ZernikeCoefficients Sample() {
  ZernikeCoefficients c{};
  // Odd terms are negative and multiples of 5 are scaled down, for example c[5] = -5.123456789e-5,
  // so the round trip meets both signs and both fixed and exponent notation.
  for (int j = 0; j < kZernikeTermCount; ++j)
    c[j] = (j % 2 ? -1.0 : 1.0) * (0.123456789 + j) * (j % 5 == 0 ? 1e-5 : 1.0);
  c[1] = 30;
  c[3] = 3.5;
  c[7] = 1e-5;
  c[9] = 1.5e6;
  c[10] = 0;
  return c;
}

TEST_F(ZernikeFileTest, WrittenFileIsFortyTwoGeneralNumbersWithCrLf) {
  ZernikeCoefficients c{};
  c[1] = 30;
  c[3] = 3.5;
  c[4] = -0.801282;
  c[8] = 1e-5;
  c[9] = 1.5e6;
  ASSERT_TRUE(WriteZernikeFile(Path("a.zrn"), c));
  // Six significant digits in general notation: exponents below -4 or from 6 up switch to
  // scientific form, so 1e-5 and 1.5e6 do but 30 does not. The exponent has three digits whatever
  // the platform's own printf style.
  std::string expected =
      "0\r\n30\r\n0\r\n3.5\r\n-0.801282\r\n0\r\n0\r\n0\r\n1e-005\r\n1.5e+006\r\n";
  for (int j = 10; j < kZernikeTermCount; ++j)
    expected += "0\r\n";
  EXPECT_EQ(Read(Path("a.zrn")), expected);
}

TEST_F(ZernikeFileTest, ReadBackRestoresSixSignificantDigits) {
  const ZernikeCoefficients c = Sample();
  ASSERT_TRUE(WriteZernikeFile(Path("round.zrn"), c));
  ZernikeCoefficients back{};
  // A term the reader skipped would stay at 99 and fail the comparison.
  back.fill(99);
  int count = 0;
  ASSERT_TRUE(ReadZernikeFile(Path("round.zrn"), back, nullptr, &count));
  EXPECT_EQ(count, kZernikeTermCount);
  // Rounding to six significant digits moves a value by at most 5e-6 of its size. For c[10] = 0
  // the tolerance is 0, so zero must come back exactly.
  for (int j = 0; j < kZernikeTermCount; ++j)
    EXPECT_NEAR(back[j], c[j], std::abs(c[j]) * 5e-6) << "term " << j;
}

TEST_F(ZernikeFileTest, ShortFilesKeepTheRemainingTerms) {
  struct Case {
    const char* what;
    std::string text;
    int count;
    double term0, term9, term10;
  } cases[] = {
      {"ten numbers, LF", "0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n", 10, 0, 9, 7},
      {"ten numbers on one line", "0 1 2 3 4 5 6 7 8 9", 10, 0, 9, 7},
      {"stops at text", "0.5 1 2 3 4 5 6 7 8 9 junk 10", 10, 0.5, 9, 7},
      {"number glued to text", "1.5abc 2", 1, 1.5, 7, 7},
      {"numbers glued by a sign", "1.5-2.5", 2, 1.5, 7, 7},
      {"stops at nan", "1 nan 2", 1, 1, 7, 7},
      {"stops at overflow", "1 1e999 2", 1, 1, 7, 7},
  };
  // The value 7 marks terms the file did not reach. A number is accepted even when text follows
  // directly, so "1.5abc 2" yields one number and "1.5-2.5" yields two, whereas nan and 1e999 end
  // the reading without being stored.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZernikeCoefficients live{};
    live.fill(7);
    int count = -1;
    ASSERT_TRUE(ReadZernikeFile(Write("short.zrn", c.text), live, nullptr, &count));
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(live[0], c.term0);
    EXPECT_EQ(live[9], c.term9);
    EXPECT_EQ(live[10], c.term10);
    EXPECT_EQ(live[41], 7.0);
  }
}

TEST_F(ZernikeFileTest, TenNumbersAsTheFirstFileLeaveTheRestZero) {
  ZernikeCoefficients live{};
  ASSERT_TRUE(ReadZernikeFile(
      Write("ten.zrn", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n"), live));
  for (int j = 0; j < kZernikeTermCount; ++j)
    EXPECT_EQ(live[j], j < 10 ? j + 1.0 : 0.0) << "term " << j;
}

TEST_F(ZernikeFileTest, StopsAtTheFortySecondNumber) {
  std::string text;
  for (int j = 0; j < 50; ++j)
    text += std::to_string(j) + " ";
  ZernikeCoefficients live{};
  int count = 0;
  ASSERT_TRUE(ReadZernikeFile(Write("long.zrn", text), live, nullptr, &count));
  EXPECT_EQ(count, 42);
  EXPECT_EQ(live[41], 41.0);
}

TEST_F(ZernikeFileTest, UnreadableFilesFailAndChangeNothing) {
  // Placed after "1 2 3", this padding makes a file that begins with readable numbers, so it is
  // the size limit that must reject it.
  const std::string oversized(kMaxZernikeFileBytes + 1, ' ');
  struct Case {
    const char* what;
    std::string path;
  } cases[] = {
      {"missing", Path("missing.zrn")},
      {"a folder", dir_.string()},
      {"empty", Write("empty.zrn", "")},
      {"garbage", Write("garbage.zrn", std::string("\x89PNG\r\n\x1a\n\0\0", 10))},
      {"oversized", Write("big.zrn", "1 2 3" + oversized)},
  };
  // The explicit length of 10 in the garbage case keeps its two trailing zero bytes, which a plain
  // literal conversion would cut off.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZernikeCoefficients live{};
    live.fill(3.25);
    std::string error;
    EXPECT_FALSE(ReadZernikeFile(c.path, live, &error));
    EXPECT_FALSE(error.empty());
    for (double v : live)
      EXPECT_EQ(v, 3.25);
  }
}

TEST_F(ZernikeFileTest, FailedWriteKeepsThePreviousFile) {
  const std::string target = Write("keep.zrn", "old");
  ZernikeCoefficients c{};
  std::string error;
  EXPECT_FALSE(WriteZernikeFile(Path("no-such-folder/x.zrn"), c, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Read(target), "old");
}

TEST_F(ZernikeFileTest, StatisticsOfTwoSets) {
  ZernikeSetList list;
  ZernikeSet a;
  a.name = "/data/a.zrn";
  a.coefficients[1] = 0.25;
  a.coefficients[8] = -1.125;
  a.coefficients[9] = 5;  // beyond term 8: not written
  ZernikeSet b;
  b.name = "Average";
  // These go to terms 1 to 8 and probe rounding to three decimals: 0.99949 becomes 0.999, -0.0006
  // becomes -0.001, and -0.0004 becomes -0.000 with its sign kept.
  const double bValues[] = {1.0004, 0.99949, 12.3456, -0.0004, -0.0006, 2, 1e-7, 3.14159};
  for (int j = 1; j <= 8; ++j)
    b.coefficients[j] = bValues[j - 1];
  list.AddZernikeSet(a);
  list.AddZernikeSet(b);
  ASSERT_TRUE(WriteZernikeStatistics(Path("stats.txt"), list));
  EXPECT_EQ(Read(Path("stats.txt")),
            "file,X Tilt,Y Tilt,Defocus,X Astig,Y Astig,X Coma,Y Coma,Spherical\r\n"
            "/data/a.zrn,0.250,0.000,0.000,0.000,0.000,0.000,0.000,-1.125\r\n"
            "Average,1.000,0.999,12.346,-0.000,-0.001,2.000,0.000,3.142\r\n");
}

TEST_F(ZernikeFileTest, StatisticsWithNoSetIsTheHeaderOnly) {
  ASSERT_TRUE(WriteZernikeStatistics(Path("none.txt"), ZernikeSetList{}));
  EXPECT_EQ(Read(Path("none.txt")),
            "file,X Tilt,Y Tilt,Defocus,X Astig,Y Astig,X Coma,Y Coma,Spherical\r\n");
}

}  // namespace
}  // namespace qm::optics
