// The command catalogue: every menu, toolbar, key and panel command with its fixed
// identifier (app/command_ids.h), its texts and shortcut, the session method it runs, its
// requirements and its check rule. The rows are data, one table per concern
// (commands_file.cpp, commands_view.cpp, commands_fourier.cpp, …); the catalogue joins them
// and checks every row's requirements, the busy gate included, in one place.
//
// The desktop window builds its menus, toolbar, accelerators and panel bindings from these
// tables and asks the catalogue, and only it, whether a command is enabled or checked and
// whether it may run. A few commands act on the window itself (print, exit, help, about,
// the toolbar and status-bar switches, the recent files, opening an interferogram so the
// recent list learns the path): they are listed with `windowCommand` set and the window runs
// them.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/command_ids.h"

namespace qm::app {

class AnalysisSession;
class SettingsStore;

//! What a command needs before it can run. The catalogue checks them, in one place, before
//! it asks a command's own extra rule.
enum Requirement : unsigned {
  kNeedsNothing = 0,
  kNeedsPicture = 1u << 0,        // an interferogram is open
  kNeedsOutline = 1u << 1,        // the mirror outline is drawn
  kNeedsSpectrum = 1u << 2,       // the spectrum has been computed
  kNeedsWavefront = 1u << 3,      // the wavefront list holds an entry
  kNeedsZernikeSet = 1u << 4,     // a Zernike set is loaded
  kNeedsZernikeSource = 1u << 5,  // the results shown come from the Zernike sets
  kNeedsFftRoad = 1u << 6,        // the FFT analysis tab is the active one
  //! Changes lists, coefficients or display data: refused, with the session's busy
  //! message, while a background job runs.
  kChangesData = 1u << 7,
};

//! What a panel control or an input of the window and the view hands to its command: a
//! spin's step, a slider's position, a check box's state, a tab's index, a list line
//! (`index`) with its selection (`value`), an edit's text or a file's path, a mouse position
//! in document coordinates (`x`, `y`).
struct ControlInput {
  int value = 0;
  int index = 0;
  std::string text;
  double x = 0;
  double y = 0;

  static ControlInput Value(int value) { return {value, 0, {}, 0, 0}; }
  static ControlInput Line(int index, bool selected) { return {selected ? 1 : 0, index, {}, 0, 0}; }
  static ControlInput Text(std::string text) { return {0, 0, std::move(text), 0, 0}; }
  static ControlInput Point(double x, double y) { return {0, 0, {}, x, y}; }
};

//! One row of the catalogue. A table leaves `prompt` and `tooltip` empty when they are the
//! text; a row without `run` or `runWith` (and not run by the window) is listed and disabled:
//! its operation is not part of the program yet.
struct Command {
  int id = 0;
  std::string text;               // menu item or toolbar button text ("&" marks the mnemonic)
  std::string prompt;             // status-bar prompt
  std::string tooltip;            // toolbar tooltip
  std::vector<std::string> keys;  // shortcuts in portable key-sequence text ("Ctrl+O", "Num++")
  bool viewKey = false;           // a key that acts on the analysis view, not a menu shortcut
  bool panelControl = false;      // a control of a side panel (no menu or toolbar entry)
  bool windowCommand = false;     // run by the window, not by the session
  //! An input of the window or the view (cmd::input): no program command, in no menu.
  bool input = false;
  bool checkable = false;          // a window toggle; the catalogue sets it for a check rule
  unsigned needs = kNeedsNothing;  // Requirement flags
  std::function<void(AnalysisSession&)> run;
  //! The operation of a panel control that hands over a value (spins, edits, sliders, lists).
  std::function<void(AnalysisSession&, const ControlInput&)> runWith;
  std::function<bool(const AnalysisSession&)> checked;
  //! An enable rule the requirement flags cannot say; none: the flags alone decide.
  std::function<bool(const AnalysisSession&)> alsoNeeds;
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

  //! Whether the command can run: its requirements and its extra rule. False for an unknown
  //! identifier and for a command that is not part of the program yet. (The busy gate is not
  //! part of it: a command stays enabled while a job runs, and running it shows why not.)
  bool IsEnabled(int id, const AnalysisSession& s) const;
  //! The command's check rule; false when it has none.
  bool IsChecked(int id, const AnalysisSession& s) const;
  //! The view key bound to `key` (portable key-sequence text, e.g. "Shift+B"), or null.
  const Command* FindViewKey(const std::string& key) const;
  //! Runs a session command when it is enabled. False when it is unknown, disabled or
  //! run by the window, and when a job runs and the command changes data (the status bar
  //! then shows the session's busy message).
  bool Run(int id, AnalysisSession& s) const;
  //! Runs the command of a panel control with the value it hands over, under the same rules.
  bool Run(int id, AnalysisSession& s, const ControlInput& input) const;

 private:
  //! Checks enable rules and the busy gate; false when the command must not run.
  const Command* Runnable(int id, AnalysisSession& s) const;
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
