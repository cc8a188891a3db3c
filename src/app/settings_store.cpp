/*
 * Keeps the settings in an INI file through QSettings, which the Impl struct hides so that no Qt
 * type reaches the header. Reads and writes build the same lower-case key from section and name. A
 * read gives the caller's fallback when there is nothing usable, and a write goes straight on to
 * Sync, which flushes the file and notes a failure.
 */
#include "app/settings_store.h"

#include <QSettings>
#include <QString>
#include <QVariant>
#include <cstdlib>
#include <iostream>

namespace qm::app {

struct SettingsStore::Impl {
  explicit Impl(const QString& file) : settings(file, QSettings::IniFormat) {}
  QSettings settings;
};

namespace {

// The store's own names are case-sensitive; ours are not.
QString Key(const std::string& section, const std::string& value) {
  // Both halves are lowered, so "Draw" and "lower" give "draw/lower" however the caller spells
  // them. Reads and writes must both use this key or they would miss each other.
  return QString::fromStdString(section).toLower() + QLatin1Char('/') +
         QString::fromStdString(value).toLower();
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::OpenDefault() {
  // A variable that is set but empty counts as unset; otherwise the path would become "/QM.ini".
  if (const char* dir = std::getenv(kDirVariable); dir && *dir) {
    return std::make_unique<SettingsStore>(std::string(dir) + "/QM.ini");
  }
  // This object serves only to work out the file name; the store then opens that path itself.
  QSettings user(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zernike surface"),
                 QStringLiteral("QM"));
  return std::make_unique<SettingsStore>(user.fileName().toStdString());
}

// readable_ is decided once, here. If the file could not be read at this point, reads return their
// fallbacks for the life of the store, even after a later write.
SettingsStore::SettingsStore(const std::string& iniPath)
    : impl_(std::make_unique<Impl>(QString::fromStdString(iniPath))) {
  // An unreadable or damaged file reads as empty.
  readable_ = impl_->settings.status() == QSettings::NoError;
}

// Defined here because unique_ptr can destroy Impl only where the struct is complete.
SettingsStore::~SettingsStore() = default;

int SettingsStore::GetInt(const std::string& section, const std::string& value,
                          int fallback) const {
  if (!readable_) return fallback;
  const QVariant v = impl_->settings.value(Key(section, value));
  if (!v.isValid()) return fallback;
  bool ok = false;
  // Converting through text allows for blanks: " 12 " gives 12, while "1.5" or "abc" fails and
  // gives the fallback.
  const int i = v.toString().trimmed().toInt(&ok);
  return ok ? i : fallback;
}

std::string SettingsStore::GetText(const std::string& section, const std::string& value,
                                   const std::string& fallback) const {
  if (!readable_) return fallback;
  const QVariant v = impl_->settings.value(Key(section, value));
  return v.isValid() ? v.toString().toStdString() : fallback;
}

void SettingsStore::SetInt(const std::string& section, const std::string& value, int v) {
  impl_->settings.setValue(Key(section, value), v);
  Sync();
}

void SettingsStore::SetText(const std::string& section, const std::string& value,
                            const std::string& text) {
  impl_->settings.setValue(Key(section, value), QString::fromStdString(text));
  Sync();
}

void SettingsStore::Sync() {
  impl_->settings.sync();
  // writeFailed_ is never cleared, so a run of failing writes prints one message instead of one
  // for each changed value.
  if (impl_->settings.status() != QSettings::NoError && !writeFailed_) {
    writeFailed_ = true;
    std::cerr << "quellmark: the settings could not be written to " << path()
              << "; changes are kept for this run only.\n";
  }
}

std::string SettingsStore::path() const {
  return impl_->settings.fileName().toStdString();
}

}  // namespace qm::app
