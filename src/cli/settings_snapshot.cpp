#include "cli/settings_snapshot.h"

#include <stdlib.h>

#include <system_error>
#include <vector>

namespace qm::cli {

bool SettingsSnapshot::Open(const SettingsChoice& choice, std::string* error) {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / "quellmark-cli-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) {
    if (error) *error = "could not make a temporary folder in " + base.string();
    return false;
  }
  folder_ = buffer.data();
  const std::filesystem::path copy = folder_ / "QM.ini";

  if (!choice.builtIn) {
    std::string file = choice.file;
    if (file.empty()) file = app::SettingsStore::OpenDefault()->path();
    // A missing or unreadable file reads as empty, as it does for the desktop program. A
    // settings file is a few kilobytes; anything far larger is not one and is not read.
    if (std::filesystem::is_regular_file(file, ec)) {
      const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
      if (!ec && bytes > kMaxSettingsBytes) {
        ignored_ = file + " is too large for a settings file; the built-in defaults are used.";
      } else {
        std::filesystem::copy_file(file, copy, ec);
        if (!ec) source_ = file;
      }
    }
  }
  store_ = std::make_unique<app::SettingsStore>(copy.string());
  return true;
}

SettingsSnapshot::~SettingsSnapshot() {
  store_.reset();
  if (!folder_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
}

}  // namespace qm::cli
