// The settings of a command-line run: read like the desktop program reads them, never
// written. The session writes through its store at once whenever a command changes an
// option, so the store the session gets is a private copy in a temporary folder that is
// removed at the end of the run; the user's file is only read (copied), never opened by a
// store that could write to it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/settings_store.h"
#include "cli/cli_options.h"

namespace qm::cli {

//! Settings files above this size are not read, bytes.
inline constexpr std::uintmax_t kMaxSettingsBytes = 4u << 20;

class SettingsSnapshot {
 public:
  //! The user's settings (or `choice.file`) copied, or none for choice.builtIn. False with
  //! `error` set when no temporary folder could be made.
  bool Open(const SettingsChoice& choice, std::string* error);
  ~SettingsSnapshot();

  app::SettingsStore& store() { return *store_; }
  //! The file whose values were taken; empty for the built-in defaults or no file.
  const std::string& source() const { return source_; }
  //! Why the settings file was not read (empty when it was, or when there was none).
  const std::string& ignored() const { return ignored_; }
  //! The temporary folder (for scratch files of the run).
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<app::SettingsStore> store_;
  std::string source_;
  std::string ignored_;
};

}  // namespace qm::cli
