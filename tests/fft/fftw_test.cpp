/*
 * Checks where the FFTW wisdom file is looked for, how tuning writes it, and that transforms still
 * work when it is absent or unreadable. Wisdom is state of the whole process, so the fixture
 * points each test at its own file through an environment variable and forgets the wisdom
 * afterwards. Transform plans, reports whether wisdom supplied the plan and returns the output,
 * which lets the tests compare planning modes on equal input.
 */
#include "image/fftw.h"

#include <gtest/gtest.h>

#include <complex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace qm::image {
namespace {

namespace fs = std::filesystem;

// Sets (or clears) an environment variable for the lifetime of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    // Copied into a string before the change below, since setenv and unsetenv may invalidate the
    // pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  // A variable that was unset before is removed again, not left empty.
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers pass string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(FftwWisdomPath, FollowsTheVariablesInOrder) {
  // nullopt means the variable is unset, which differs from an empty value. An explicit path is
  // taken as it stands, whereas the cache folder and the home folder get the rest of the path
  // appended.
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
    // The guards live for one pass, so each case starts from the original environment.
    ScopedEnv e1("QUELLMARK_FFTW_WISDOM", c.explicitPath);
    ScopedEnv e2("XDG_CACHE_HOME", c.cache);
    ScopedEnv e3("HOME", c.home);
    EXPECT_EQ(FftwWisdomPath(), c.expected);
  }
}

TEST(FftwWisdom, DefaultTuneSizes) {
  EXPECT_EQ(DefaultTuneSizes(), (std::vector<int>{512, 640, 700, 800, 1000, 1024, 1280, 2048}));
}

class FftwWisdomFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests running at the same time out of each other's
    // folder.
    dir_ = fs::temp_directory_path() /
           ("qm-fftw-wisdom-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    // Neither folder exists yet, so tuning has to create the missing parents itself.
    path_ = (dir_ / "sub" / "fftw-wisdom").string();
    env_.emplace("QUELLMARK_FFTW_WISDOM", path_);
  }
  void TearDown() override {
    {
      // FFTW's planner and its wisdom are shared and not thread-safe, so they are touched only
      // under the planner's mutex.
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
    // Filled after planning because FFTW may overwrite the array while it plans. The fixed seed
    // repeats the same input on every call.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1, 1);
    for (std::size_t i = 0; i < data.size(); ++i)
      data[i] = {u(rng), u(rng)};
    plan.Execute();
    return {data.data(), data.data() + data.size()};
  }

  static void ExpectSameTransform(const std::vector<std::complex<double>>& a,
                                  const std::vector<std::complex<double>>& b) {
    ASSERT_EQ(a.size(), b.size());
    double worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
      worst = std::max(worst, std::abs(a[i] - b[i]));
    // Different plans may round differently, so the results are compared within a tolerance and
    // not bit for bit.
    EXPECT_LT(worst, 1e-9);
  }

  fs::path dir_;
  std::string path_;
  std::optional<ScopedEnv> env_;
};

TEST_F(FftwWisdomFile, TunedWisdomIsUsedAndTransformsAlike) {
  // Starts as the opposite of the expected answer, so the check also shows that Transform set it.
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
  // Wisdom belongs to the transform size, and only 64 was tuned.
  FftwPlan2d plan(other, FftDirection::kForward);
  EXPECT_TRUE(plan.valid());
  EXPECT_FALSE(plan.fromWisdom());
}

TEST_F(FftwWisdomFile, BadFilesAreIgnored) {
  bool fromWisdom = false;
  // Taken before any file exists, so it is the estimated plan's result.
  const auto reference = Transform(&fromWisdom);
  fs::create_directories(fs::path(path_).parent_path());
  struct Case {
    const char* name;
    std::string contents;
  };
  // The truncated text opens like a real file and breaks off inside a number; the oversized one is
  // 5 × 1048576 = 5242880 spaces.
  const Case cases[] = {
      {"garbage", "this is not wisdom at all \x01\x02\xff"},
      {"empty", ""},
      {"truncated",
       "(fftw-3.3.10 fftw_wisdom #x4be12fff #x7b2df9b2 #xa5975329 #x385b0041\n"
       "  (fftw_codelet_n1_64 0 #x10bdd #x10bdd #x0 #x"},
      {"oversized", std::string(5u << 20, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // The block closes the stream, so the contents are on disk before the reload reads them.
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
  EXPECT_FALSE(TuneFft({0}, nullptr, &error));
  EXPECT_NE(error.find("size 0"), std::string::npos) << error;

  // The wisdom's folder cannot be made: its parent is a regular file.
  fs::create_directories(dir_);
  { std::ofstream(dir_ / "sub") << "x"; }
  // Cleared so that the message of the first failure cannot satisfy the check below.
  error.clear();
  EXPECT_FALSE(TuneFft({16}, nullptr, &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(FftwWisdomFile, RetuningReplacesTheFileWhole) {
  std::string error;
  ASSERT_TRUE(TuneFft({32}, nullptr, &error)) << error;
  ASSERT_TRUE(TuneFft({32, 64}, nullptr, &error)) << error;
  ASSERT_TRUE(ReloadFftwWisdom());
  bool fromWisdom = false;
  // Transforms 64 × 64, a size only the second tuning covered, so wisdom here shows that the later
  // file took the place of the first.
  Transform(&fromWisdom);
  EXPECT_TRUE(fromWisdom);
}

}  // namespace
}  // namespace qm::image
