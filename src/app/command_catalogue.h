// The command catalogue: every menu, toolbar and key command with its fixed identifier, its
// texts and shortcut, the session method it runs and its enable and check rules.
//
// The desktop window builds its menus, toolbar and accelerators from this table and asks it,
// and only it, whether a command is enabled or checked. A few commands act on the window
// itself (print, exit, help, about, the toolbar and status-bar switches, the recent files,
// opening an interferogram so the recent list learns the path): they are listed with
// `windowCommand` set and the window runs them.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/command_ids.h"

namespace qm::app {

class AnalysisSession;
class SettingsStore;

struct Command {
  int id = 0;
  std::string text;               // menu item or toolbar button text ("&" marks the mnemonic)
  std::string prompt;             // status-bar prompt
  std::string tooltip;            // toolbar tooltip
  std::vector<std::string> keys;  // shortcuts in portable key-sequence text ("Ctrl+O", "Num++")
  bool viewKey = false;           // a key that acts on the analysis view, not a menu shortcut
  bool panelControl = false;      // a control of a side panel (no menu or toolbar entry)
  bool checkable = false;
  bool windowCommand = false;  // run by the window, not by the session
  std::function<void(AnalysisSession&)> run;
  std::function<bool(const AnalysisSession&)> enabled;
  std::function<bool(const AnalysisSession&)> checked;
};

//! One entry of a menu: a command, a separator, a submenu or the recent-file block.
struct MenuEntry {
  enum class Kind { kCommand, kSeparator, kSubmenu, kRecentFiles };
  Kind kind = Kind::kCommand;
  int id = 0;                    // kCommand
  std::string text;              // kSubmenu: its title
  std::vector<MenuEntry> items;  // kSubmenu: its entries
};

//! A top-level menu.
struct Menu {
  std::string title;
  std::vector<MenuEntry> items;
};

//! A toolbar button (id 0: separator) with the button's own label.
struct ToolbarButton {
  int id = 0;
  std::string text;
};

class CommandCatalogue {
 public:
  CommandCatalogue();
  //! One catalogue for the whole program: the window and the analysis view share it (it
  //! holds no state of its own).
  static const CommandCatalogue& Shared();

  const std::vector<Command>& commands() const { return commands_; }
  //! The command with identifier `id`, or null.
  const Command* Find(int id) const;
  const std::vector<Menu>& menus() const { return menus_; }
  const std::vector<ToolbarButton>& toolbar() const { return toolbar_; }

  //! The command's enable rule; false for an unknown identifier.
  bool IsEnabled(int id, const AnalysisSession& s) const;
  //! The command's check rule; false when it has none.
  bool IsChecked(int id, const AnalysisSession& s) const;
  //! The view key bound to `key` (portable key-sequence text, e.g. "Shift+B"), or null.
  const Command* FindViewKey(const std::string& key) const;
  //! Runs a session command when it is enabled. False when it is unknown, disabled or
  //! run by the window.
  bool Run(int id, AnalysisSession& s) const;

 private:
  Command& Add(int id, std::string text);
  std::vector<Command> commands_;
  std::unordered_map<int, std::size_t> index_;  // identifier -> its first command
  std::vector<Menu> menus_;
  std::vector<ToolbarButton> toolbar_;
};

//! The four most recently opened interferograms, newest first, kept in the settings store
//! (section "Recent File List", values "File1" … "File4").
class RecentFileList {
 public:
  static constexpr int kSize = 4;
  static constexpr const char* kSection = "Recent File List";

  explicit RecentFileList(SettingsStore& settings);
  const std::vector<std::string>& files() const { return files_; }
  //! Puts `path` first; an entry already in the list moves up, the oldest drops out.
  void Add(const std::string& path);
  //! Drops `path` (a file that could not be reopened).
  void Remove(const std::string& path);

 private:
  void Store();
  SettingsStore& settings_;
  std::vector<std::string> files_;
};

}  // namespace qm::app
