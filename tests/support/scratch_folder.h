// A fresh folder of its own for every test that writes files. CTest runs each test in a
// process of its own, many at once, so two tests never share a folder; each folder is emptied
// when its test starts and left behind afterwards, to be looked at.
//
// QUELLMARK_TEST_BINARY_DIR, the test program's build folder, comes from quellmark_add_test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace qm::testing_support {

//! "<build folder>/scratch/<suite>.<test>" of the running test, emptied (or made).
inline std::filesystem::path FreshScratchFolder() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path dir = std::filesystem::path(QUELLMARK_TEST_BINARY_DIR) / "scratch" /
                                    (std::string(info->test_suite_name()) + "." + info->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

//! A test with a fresh scratch folder, `dir_`.
class ScratchFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = FreshScratchFolder(); }

  //! The path of the file `name` in the folder.
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  //! Writes `bytes` as the file `name` in the folder; returns its path.
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string path = Path(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::filesystem::path dir_;
};

}  // namespace qm::testing_support
