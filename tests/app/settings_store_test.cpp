/*
 * Checks that settings kept under a section and a key come back as integers or text, that a
 * missing or unusable value gives the caller's default, and that a failed write does not stop the
 * program. Persistence is tested by opening a second SettingsStore on the same path while the
 * fixture's store still exists, so a value has to reach the file during the Set call, not at
 * destruction.
 */
#include "app/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "session_fixture.h"

namespace qm::app {
namespace {

using SettingsStoreTest = SessionTest;

TEST_F(SettingsStoreTest, NamesAreCaseInsensitiveAndSurviveARestart) {
  store->SetInt("Draw", "profiles_on_3D", 0);
  store->SetText("mirror_parms", "data", "x y");
  SettingsStore again(SettingsPath());
  EXPECT_EQ(again.GetInt("Draw", "Profiles_on_3D", 1), 0);
  EXPECT_EQ(again.GetInt("DRAW", "PROFILES_ON_3D", 1), 0);
  EXPECT_EQ(again.GetText("Mirror_Parms", "Data", ""), "x y");
}

TEST_F(SettingsStoreTest, MissingOrMistypedValuesGiveTheDefault) {
  EXPECT_EQ(store->GetInt("Resize", "Resize", 640), 640);
  EXPECT_EQ(store->GetText("Scale", "wave_limit", ".125"), ".125");
  store->SetText("Resize", "Resize", "large");
  EXPECT_EQ(store->GetInt("Resize", "Resize", 640), 640);
}

TEST_F(SettingsStoreTest, ColoursAreNegativeIntegersThatRoundTrip) {
  const uint32_t orange = 0xFFFF8000;
  // 0xFFFF8000 has its top bit set, so as a 32-bit int it is -32768. The sign has to survive the
  // file for the cast back to give the same bits.
  store->SetInt("Colors", "Outside Ellipse", static_cast<int>(orange));
  SettingsStore again(SettingsPath());
  const int stored = again.GetInt("Colors", "Outside Ellipse", 0);
  EXPECT_LT(stored, 0);
  EXPECT_EQ(static_cast<uint32_t>(stored), orange);
}

TEST_F(SettingsStoreTest, DamagedFileReadsAsEmpty) {
  // The text breaks off inside a quoted value and ends in two control bytes. The constructor has
  // to accept that, and the lookup gives the default.
  std::ofstream(SettingsPath(), std::ios::binary) << "[Resize]\nResize=\"unterminated\n\x01\x02";
  SettingsStore damaged(SettingsPath());
  EXPECT_EQ(damaged.GetInt("Resize", "Resize", 640), 640);
}

TEST_F(SettingsStoreTest, FailedWriteIsReportedOnceAndTheProgramGoesOn) {
  if (geteuid() == 0) GTEST_SKIP() << "root can write into a read-only folder";
  const std::filesystem::path ro = dir_ / "ro";
  std::filesystem::create_directories(ro);
  ::chmod(ro.c_str(), 0500);
  // Mode 0500 lets the folder be entered and listed, but no file can be created in it.
  SettingsStore s((ro / "QM.ini").string());
  testing::internal::CaptureStderr();
  s.SetInt("Resize", "Resize", 800);
  s.SetInt("Resize", "Resize", 900);
  const std::string err = testing::internal::GetCapturedStderr();
  ::chmod(ro.c_str(), 0700);
  EXPECT_TRUE(s.writeFailed());
  EXPECT_NE(err.find("could not be written"), std::string::npos);
  // Equal first and last positions mean the text occurs exactly once, although two writes failed.
  EXPECT_EQ(err.find("could not be written"), err.rfind("could not be written"));
}

TEST_F(SettingsStoreTest, UnwritableLocationIsReportedOnce) {
  // A regular file where the folder should be cannot be written by anyone, root included.
  std::ofstream(Path("blocker")) << "x";
  SettingsStore s(Path("blocker") + "/QM.ini");
  testing::internal::CaptureStderr();
  s.SetInt("Resize", "Resize", 800);
  s.SetText("Scale", "wave_limit", "0.25");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(s.writeFailed());
  EXPECT_NE(err.find("could not be written"), std::string::npos);
  EXPECT_EQ(err.find("could not be written"), err.rfind("could not be written"));
}

TEST_F(SettingsStoreTest, EnvironmentVariableChoosesThePrivateFolder) {
  ::setenv(SettingsStore::kDirVariable, dir_.c_str(), 1);
  // The variable must be set before this call, which takes the folder from it.
  auto s = SettingsStore::OpenDefault();
  EXPECT_EQ(s->path(), SettingsPath());
}

}  // namespace
}  // namespace qm::app
