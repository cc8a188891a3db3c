// The per-user settings store: sections of named integer and text values.
//
// Names are compared without regard to case ("Profiles_on_3D" and "profiles_on_3D" are
// one value). Every value is read once when the session is built and written through at
// once by the command that changes it. A store that cannot be read behaves as empty; a
// write that fails is reported once on standard error and the program goes on.
#pragma once

#include <memory>
#include <string>

namespace qm::app {

class SettingsStore {
 public:
  //! The environment variable that points the store at a private folder (tests, scripts).
  static constexpr const char* kDirVariable = "QUELLMARK_SETTINGS_DIR";

  //! The user's store: "<QUELLMARK_SETTINGS_DIR>/QM.ini" when the variable is set, else the
  //! user's configuration folder, organisation "Zernike surface", application "QM".
  static std::unique_ptr<SettingsStore> OpenDefault();

  //! A store kept in the INI file at `iniPath` (created on the first write).
  explicit SettingsStore(const std::string& iniPath);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  //! The stored integer, or `fallback` when it is missing or not an integer.
  int GetInt(const std::string& section, const std::string& value, int fallback) const;
  //! The stored text, or `fallback` when it is missing.
  std::string GetText(const std::string& section, const std::string& value,
                      const std::string& fallback) const;
  void SetInt(const std::string& section, const std::string& value, int v);
  void SetText(const std::string& section, const std::string& value, const std::string& text);

  //! The file behind the store.
  std::string path() const;
  //! True once a write could not be stored.
  bool writeFailed() const { return writeFailed_; }

 private:
  void Sync();

  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool readable_ = true;
  bool writeFailed_ = false;
};

}  // namespace qm::app
