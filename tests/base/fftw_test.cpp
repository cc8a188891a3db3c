/*
 * Tests the FFTW wrappers: complex and real two-dimensional plans, their buffers, and the wisdom
 * file that keeps tuned plans for later use. The transforms are unnormalised, so forward followed
 * by backward multiplies the data by rows times columns, and the tests allow for that factor. The
 * wisdom tests point QUELLMARK_FFTW_WISDOM at a scratch folder and clear FFTW's process-wide
 * wisdom afterwards, because it would otherwise carry over from one test to the next.
 */
#include "base/fftw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/scratch_folder.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// Sets (or clears) an environment variable for the lifetime of the object.
class ScopedEnv {
 public:
  // Copies the old value before changing anything, since the pointer from getenv may stop being
  // valid after setenv. The name is kept as a bare pointer and must outlive the object; the
  // callers here pass string literals.
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  // A variable that did not exist before is removed again, not left as an empty string.
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(FftwPlan2d, ForwardThenBackwardScalesByTheElementCount) {
  struct Case {
    int rows, cols;
    bool inPlace;
  };
  // The shapes are a square, an oblong with a separate output and a single row of odd length, so a
  // mix-up of rows and columns cannot hide behind equal sides.
  for (const Case c : {Case{8, 8, true}, Case{6, 10, false}, Case{1, 7, true}}) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.cols));
    FftwComplexBuffer a(c.rows, c.cols), b(c.rows, c.cols);
    for (std::size_t i = 0; i < a.size(); ++i)
      a[i] = {std::sin(1.0 + i), std::cos(3.0 * i)};
    // The backward transform writes into a again, so the input has to be copied first.
    const std::vector<std::complex<double>> original(a.data(), a.data() + a.size());
    FftwComplexBuffer& out = c.inPlace ? a : b;
    // Both plans are made after the buffer is filled, so the test also relies on planning to leave
    // the data alone.
    const FftwPlan2d forward(a, out, FftDirection::kForward);
    const FftwPlan2d backward(out, a, FftDirection::kBackward);
    EXPECT_EQ(forward.inPlace(), c.inPlace);
    forward.Execute();
    backward.Execute();
    // For 6 x 10 the round trip returns 60 times the input, and dividing by the count undoes that.
    const double count = static_cast<double>(a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
      EXPECT_LT(std::abs(a[i] / count - original[i]), 1e-12);
  }
  // The zero frequency of a constant holds the sum.
  FftwComplexBuffer k(4, 4);
  for (std::size_t i = 0; i < k.size(); ++i)
    k[i] = {1, 0};
  FftwPlan2d(k, FftDirection::kForward).Execute();
  // Sixteen ones add up to exactly 16. The other frequencies cancel, and (1, 2) is checked as a
  // sample with room for rounding.
  EXPECT_EQ(k.at(0, 0), std::complex<double>(16, 0));
  EXPECT_LT(std::abs(k.at(1, 2)), 1e-12);
}

TEST(FftwPlan2d, RefusesMismatchedBuffers) {
  FftwComplexBuffer a(4, 4), b(4, 4), c(4, 5), empty;
  EXPECT_THROW(FftwPlan2d(a, c, FftDirection::kForward), std::invalid_argument);
  EXPECT_THROW(FftwPlan2d(empty, FftDirection::kForward), std::invalid_argument);
  const FftwPlan2d inPlace(a, FftDirection::kForward);
  const FftwPlan2d outOfPlace(a, b, FftDirection::kForward);
  // Whether input and output are the same buffer is fixed when the plan is made. Execute refuses
  // the other arrangement in both directions, and also a buffer of another shape.
  EXPECT_THROW(inPlace.Execute(a, b), std::invalid_argument);
  EXPECT_THROW(outOfPlace.Execute(a, a), std::invalid_argument);
  EXPECT_THROW(inPlace.Execute(c, c), std::invalid_argument);
  // A plan is not tied to the memory it was made with: another buffer of the same shape will do.
  EXPECT_NO_THROW(inPlace.Execute(b, b));
  // An empty plan refuses buffers handed to it, but Execute without arguments does nothing.
  EXPECT_THROW(FftwPlan2d().Execute(a, a), std::invalid_argument);
  EXPECT_NO_THROW(FftwPlan2d().Execute());
}

TEST(FftwRealPlan2d, HalfSpectrumExpandsToTheComplexTransformAndComesBackScaled) {
  // Odd and even sizes: the middle column exists only for even widths.
  for (const auto& [rows, cols] : {std::pair{6, 8}, std::pair{5, 7}}) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-1, 1);
    FftwRealBuffer real(rows, cols);
    // The spectrum of real input is conjugate-symmetric, so cols / 2 + 1 columns hold all of it: 5
    // for a width of 8, and 4 for a width of 7.
    FftwComplexBuffer half(rows, cols / 2 + 1);
    FftwComplexBuffer full(rows, cols);
    const FftwRealPlan2d forward(real, half, FftDirection::kForward);
    // The real buffer comes first in both directions; the direction alone decides which of the two
    // is read.
    const FftwRealPlan2d backward(real, half, FftDirection::kBackward);
    const FftwPlan2d complexForward(full, FftDirection::kForward);
    std::vector<double> input(real.size());
    for (size_t i = 0; i < input.size(); ++i) {
      input[i] = value(random);
      real.data()[i] = input[i];
      full[i] = {input[i], 0.0};
    }
    forward.Execute(real, half);
    complexForward.Execute(full, full);
    FftwComplexBuffer expanded(rows, cols);
    // The missing columns are conjugates of mirrored frequencies. In the 6 x 8 case, (1, 6) must
    // equal the conjugate of (5, 2).
    ExpandHalfSpectrum(half, expanded);
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < cols; ++x) {
        if (x <= cols / 2) {
          EXPECT_LT(std::abs(half.at(y, x) - full.at(y, x)), 1e-12) << y << "," << x;
        }
        EXPECT_LT(std::abs(expanded.at(y, x) - full.at(y, x)), 1e-12) << y << "," << x;
      }
    }
    // FFTW's multi-dimensional complex-to-real transform may overwrite its input, so half is
    // compared before this call and not used after it.
    backward.Execute(real, half);
    // The expected factor is 48 for 6 x 8 and 35 for 5 x 7.
    for (size_t i = 0; i < input.size(); ++i)
      EXPECT_NEAR(real.data()[i], input[i] * rows * cols, 1e-11);
  }
}

TEST(FftwRealPlan2d, RefusesAHalfSpectrumOfTheWrongWidth) {
  FftwRealBuffer real(4, 8);
  FftwComplexBuffer wide(4, 8);
  // A real width of 8 needs 8 / 2 + 1 = 5 complex columns; the 8 columns of wide would suit a full
  // spectrum.
  FftwComplexBuffer half(4, 5);
  EXPECT_THROW(FftwRealPlan2d(real, wide, FftDirection::kForward), std::invalid_argument);
  const FftwRealPlan2d plan(real, half, FftDirection::kForward);
  FftwRealBuffer other(4, 6);
  EXPECT_THROW(plan.Execute(other, half), std::invalid_argument);
  // A full width of 6 goes with a half width of 4, so the 5 columns of half do not fit.
  FftwComplexBuffer full(4, 6);
  EXPECT_THROW(ExpandHalfSpectrum(half, full), std::invalid_argument);
}

TEST(FftwBuffers, MovesLeaveTheSourceEmpty) {
  FftwComplexBuffer a(3, 5);
  EXPECT_EQ(a.size(), 15u);
  // New buffers start out zeroed; (2, 4) is the last element of this one.
  EXPECT_EQ(a.at(2, 4), std::complex<double>(0, 0));
  a.at(2, 4) = {7, 0};
  // The tests below read a and p after they were moved from on purpose: both types promise a
  // definite empty state.
  FftwComplexBuffer b = std::move(a);
  EXPECT_TRUE(a.empty());
  EXPECT_EQ(b.rows(), 3);
  // Storage is row by row, so (2, 4) in a buffer of 5 columns is element 2 * 5 + 4 = 14.
  EXPECT_EQ(b[14], std::complex<double>(7, 0));
  FftwPlan2d p(b, FftDirection::kBackward);
  FftwPlan2d q = std::move(p);
  EXPECT_FALSE(p.valid());
  EXPECT_TRUE(q.valid());
  EXPECT_EQ(q.cols(), 5);
  // A zero or negative side gives an empty buffer and does not throw.
  EXPECT_TRUE(FftwComplexBuffer(0, 9).empty());
  EXPECT_TRUE(FftwComplexBuffer(-1, 9).empty());
}

TEST(FftwWisdomPath, FollowsTheVariablesInOrder) {
  struct Case {
    const char* name;
    std::optional<std::string> explicitPath, cache, home;
    std::string expected;
  };
  const Case cases[] = {
      {"explicit path wins", "/tmp/w/wisdom", "/c", "/h", "/tmp/w/wisdom"},
      {"cache folder", std::nullopt, "/c", "/h", "/c/quellmark/fftw-wisdom"},
      {"empty explicit path is unset", "", "/c", "/h", "/c/quellmark/fftw-wisdom"},
      {"home when no cache folder", std::nullopt, std::nullopt, "/h",
       "/h/.cache/quellmark/fftw-wisdom"},
      {"relative cache folder ignored", std::nullopt, "rel", "/h",
       "/h/.cache/quellmark/fftw-wisdom"},
      {"nowhere at all", std::nullopt, std::nullopt, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All three variables are set or cleared in each case, so the environment of whoever runs the
    // tests has no influence. The old values come back at the end of each pass.
    ScopedEnv e1("QUELLMARK_FFTW_WISDOM", c.explicitPath);
    ScopedEnv e2("XDG_CACHE_HOME", c.cache);
    ScopedEnv e3("HOME", c.home);
    EXPECT_EQ(FftwWisdomPath(), c.expected);
  }
}

TEST(FftwWisdom, DefaultTuneSizes) {
  EXPECT_EQ(DefaultTuneSizes(), (std::vector<int>{512, 640, 700, 800, 1000, 1024, 1280, 2048}));
}

// Gives each test its own wisdom path and leaves neither wisdom nor files behind. Transform and
// ExpectSameTransform let a test compare the numbers from an estimated plan with those from a plan
// found in wisdom.
class FftwWisdomFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing_support::FreshScratchFolder();
    // The "sub" folder is not created here, so saving the wisdom has to create it.
    path_ = (dir_ / "sub" / "fftw-wisdom").string();
    env_.emplace("QUELLMARK_FFTW_WISDOM", path_);
  }
  void TearDown() override {
    {
      // FFTW's wisdom is shared by the whole process and its planner functions are not
      // thread-safe, hence the planner mutex. The inner block releases it before the remaining
      // cleanup.
      std::lock_guard<std::mutex> lock(FftwPlannerMutex());
      fftw_forget_wisdom();
    }
    env_.reset();
    fs::remove_all(dir_);
  }

  // A 64 × 64 in-place forward transform of fixed pseudo-random data.
  static std::vector<std::complex<double>> Transform(bool* fromWisdom) {
    FftwComplexBuffer data(64, 64);
    FftwPlan2d plan(data, FftDirection::kForward);
    *fromWisdom = plan.fromWisdom();
    // The data is filled in after planning because FFTW can overwrite the arrays when it measures.
    // The fixed seed gives every call the same input, which makes the results comparable.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1, 1);
    for (std::size_t i = 0; i < data.size(); ++i)
      data[i] = {u(rng), u(rng)};
    plan.Execute();
    return {data.data(), data.data() + data.size()};
  }

  // Compares by the largest difference, not for equality: two plans for the same size may add in a
  // different order and round differently.
  static void ExpectSameTransform(const std::vector<std::complex<double>>& a,
                                  const std::vector<std::complex<double>>& b) {
    ASSERT_EQ(a.size(), b.size());
    double worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
      worst = std::max(worst, std::abs(a[i] - b[i]));
    EXPECT_LT(worst, 1e-9);
  }

  fs::path dir_;
  std::string path_;
  std::optional<ScopedEnv> env_;
};

TEST_F(FftwWisdomFile, TunedWisdomIsUsedAndTransformsAlike) {
  // Starts as the opposite of what is expected, so the check cannot pass on a leftover value.
  bool fromWisdom = true;
  const auto estimated = Transform(&fromWisdom);
  EXPECT_FALSE(fromWisdom);

  std::vector<int> told;
  std::string error;
  ASSERT_TRUE(TuneFft(
      {64}, [&](int n) { told.push_back(n); }, &error))
      << error;
  EXPECT_EQ(told, std::vector<int>{64});
  ASSERT_TRUE(fs::exists(path_));
  EXPECT_GT(fs::file_size(path_), 0u);
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(path_).parent_path()),
                          fs::directory_iterator()),
            1);

  // A fresh process state: forget everything, read the file back.
  ASSERT_TRUE(ReloadFftwWisdom());
  const auto measured = Transform(&fromWisdom);
  EXPECT_TRUE(fromWisdom);
  ExpectSameTransform(measured, estimated);

  // A size the file knows nothing of still plans, by estimate.
  FftwComplexBuffer other(48, 48);
  FftwPlan2d plan(other, FftDirection::kForward);
  EXPECT_TRUE(plan.valid());
  EXPECT_FALSE(plan.fromWisdom());
}

TEST_F(FftwWisdomFile, BadFilesAreIgnored) {
  bool fromWisdom = false;
  const auto reference = Transform(&fromWisdom);
  fs::create_directories(fs::path(path_).parent_path());
  struct Case {
    const char* name;
    std::string contents;
  };
  const Case cases[] = {
      {"garbage", "this is not wisdom at all \x01\x02\xff"},
      {"empty", ""},
      {"truncated",
       "(fftw-3.3.10 fftw_wisdom #x4be12fff #x7b2df9b2 #xa5975329 #x385b0041\n"
       "  (fftw_codelet_n1_64 0 #x10bdd #x10bdd #x0 #x"},
      {"oversized", std::string(5u << 20, ' ')},
  };
  // Whatever the file holds, the reload must report failure and leave no wisdom for 64 x 64. The
  // transform then runs on an estimated plan and still matches the reference. The oversized case
  // is 5 MiB of spaces.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // The block closes the stream, so the contents are written out before the reload reads them.
      std::ofstream out(path_, std::ios::binary | std::ios::trunc);
      out << c.contents;
    }
    EXPECT_FALSE(ReloadFftwWisdom());
    const auto got = Transform(&fromWisdom);
    EXPECT_FALSE(fromWisdom);
    ExpectSameTransform(got, reference);
  }
  fs::remove(path_);
  EXPECT_FALSE(ReloadFftwWisdom()) << "absent file";
}

TEST_F(FftwWisdomFile, TuneFailuresAreReported) {
  std::string error;
  // Zero is refused by name in the message, and a null progress callback is allowed.
  EXPECT_FALSE(TuneFft({0}, nullptr, &error));
  EXPECT_NE(error.find("size 0"), std::string::npos) << error;

  // The wisdom's folder cannot be made: its parent is a regular file.
  fs::create_directories(dir_);
  { std::ofstream(dir_ / "sub") << "x"; }
  // Cleared so that the text of the first failure cannot satisfy the last check.
  error.clear();
  EXPECT_FALSE(TuneFft({16}, nullptr, &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(FftwWisdomFile, RetuningReplacesTheFileWhole) {
  std::string error;
  ASSERT_TRUE(TuneFft({32}, nullptr, &error)) << error;
  // Transform uses 64 x 64, a size that only this second run tunes, so finding wisdom for it shows
  // that the earlier file did not stay in place.
  ASSERT_TRUE(TuneFft({32, 64}, nullptr, &error)) << error;
  ASSERT_TRUE(ReloadFftwWisdom());
  bool fromWisdom = false;
  Transform(&fromWisdom);
  EXPECT_TRUE(fromWisdom);
}

}  // namespace
}  // namespace qm
