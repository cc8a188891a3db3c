#include "cli/cli.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "optics/mirror_config.h"

namespace qm::cli {
namespace {

struct Result {
  int code;
  std::string out, err;
};

class CliTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(QUELLMARK_TEST_BINARY_DIR) / "scratch" /
           testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  Result Call(std::vector<std::string> args) {
    args.insert(args.begin(), {"--settings", (dir_ / "QM.ini").string()});
    std::ostringstream out, err;
    const int code = qm::cli::Run(args, out, err);
    return {code, out.str(), err.str()};
  }
  std::filesystem::path dir_;
};

TEST_F(CliTest, DemoPrintsTheConfigurationAndTheDemonstrationSurface) {
  const Result r = Call({"demo"});
  EXPECT_EQ(r.code, kOk) << r.err;
  EXPECT_NE(r.out.find("Mirror \"Default\""), std::string::npos);
  EXPECT_NE(r.out.find("Artificial null      on, Z8 -0.801282 waves"), std::string::npos);
  EXPECT_NE(r.out.find("Wavelength scale     1.18182"), std::string::npos);
  EXPECT_NE(r.out.find(" 3 Defocus"), std::string::npos);
  // Spherical of 1.1 K S against the null K S: a residual of 0.1 K S, about 0.042 RMS and conic
  // -1.1.
  EXPECT_NE(r.out.find("RMS 0.042"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("best-fit conic -1.1000"), std::string::npos) << r.out;
  EXPECT_TRUE(r.err.empty()) << r.err;
}

TEST_F(CliTest, MirrorReadsAConfigurationFile) {
  optics::MirrorConfig c;
  c.name = "Twelve inch";
  c.diameter = 305;
  c.roc = 3050;
  c.doublePass = true;
  c.Recompute();
  ASSERT_TRUE(c.SaveIniFile((dir_ / "m.ini").string()));
  const Result r = Call({"mirror", (dir_ / "m.ini").string()});
  EXPECT_EQ(r.code, kOk) << r.err;
  EXPECT_NE(r.out.find("Mirror \"Twelve inch\""), std::string::npos);
  EXPECT_NE(r.out.find("double pass"), std::string::npos);
  EXPECT_NE(r.out.find("Fringe spacing       0.5 waves per fringe"), std::string::npos);

  const Result bad = Call({"mirror", (dir_ / "missing.ini").string()});
  EXPECT_EQ(bad.code, kFailed);
  EXPECT_NE(bad.err.find("is not a valid mirror configuration file."), std::string::npos);
}

TEST_F(CliTest, CommandLineErrorsExitWithTwo) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"bogus"}, {"--frobnicate", "demo"}, {"demo", "extra"}}) {
    SCOPED_TRACE(args.empty() ? "(nothing)" : args[0]);
    std::ostringstream out, err;
    EXPECT_EQ(qm::cli::Run(args, out, err), kUsage);
    EXPECT_FALSE(err.str().empty());
  }
  std::ostringstream out, err;
  EXPECT_EQ(qm::cli::Run({"--help"}, out, err), kOk);
  EXPECT_NE(out.str().find("Exit codes"), std::string::npos);
}

}  // namespace
}  // namespace qm::cli
