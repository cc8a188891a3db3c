/*
 * Joins the command tables into one list and answers from it whether a command is enabled, checked
 * or may run. Run finds the row, Runnable applies the enable rules and then the busy gate, and
 * only after that is the row's function called with the session. The list and its index are filled
 * in the constructor and only read afterwards, so one shared catalogue serves every caller. The
 * recent-file list at the end stands apart and writes its entries to the settings store when they
 * change.
 */
#include "app/command_catalogue.h"

#include <algorithm>

#include "app/analysis_session.h"
#include "app/command_tables.h"
#include "app/settings_store.h"

namespace qm::app {
namespace {

// Each set flag must hold; flags that are not set are skipped. Flags 1 and 2 together (value 3)
// ask for both a picture and an outline. kChangesData is not tested here, since Runnable handles
// it.
bool Meets(unsigned needs, const AnalysisSession& s) {
  if ((needs & kNeedsPicture) && !s.interferogram().HasInterferogram()) return false;
  // A mirror outline with radiusX 0 counts as not drawn.
  if ((needs & kNeedsOutline) && s.interferogram().outlines().mirror.outline.radiusX == 0)
    return false;
  if ((needs & kNeedsSpectrum) && !s.fourier().fft().HasSpectrum()) return false;
  if ((needs & kNeedsWavefront) && !s.HasWavefronts()) return false;
  if ((needs & kNeedsZernikeSet) && s.zernikes().sets().Empty()) return false;
  if ((needs & kNeedsZernikeSource) && s.presentation().source() != ResultSource::ZernikeSets)
    return false;
  if ((needs & kNeedsFftRoad) && !s.presentation().fftAnalysisActive()) return false;
  return true;
}

}  // namespace

namespace tables {

// The source of the results on show decides which list is stepped, so the same command serves
// wavefronts and Zernike sets.
void StepSurface(S& s, bool next) {
  if (s.presentation().source() == ResultSource::WavefrontList) {
    next ? s.wavefronts().NextWavefront() : s.wavefronts().PreviousWavefront();
  } else {
    next ? s.zernikes().NextZernikeSet() : s.zernikes().PreviousZernikeSet();
  }
}

bool CanStepSurfaces(const S& s) {
  return s.zernikes().sets().Size() >= 2 ||
         (s.presentation().source() == ResultSource::WavefrontList &&
          s.wavefronts().list().Size() >= 2);
}

}  // namespace tables

// The order of the tables matters for a repeated identifier: emplace keeps the first position, so
// rows 3 and 7 with one id are both listed but Find returns row 3.
CommandCatalogue::CommandCatalogue() {
  for (auto table : {tables::FileCommands, tables::ViewCommands, tables::PictureCommands,
                     tables::OutlineCommands, tables::AreaCommands, tables::FourierCommands,
                     tables::ZernikeCommands, tables::SurfaceCommands, tables::WavefrontCommands,
                     tables::InputCommands, tables::LaterCommands}) {
    for (Command& c : table()) {
      // The texts are filled in before the row is moved into the list, because the moved-from row
      // can no longer be relied on.
      if (c.prompt.empty()) c.prompt = c.text;
      if (c.tooltip.empty()) c.tooltip = c.text;
      if (c.checked) c.checkable = true;
      commands_.push_back(std::move(c));
    }
  }
  menus_ = tables::Menus();
  toolbar_ = tables::Toolbar();
  // The window asks for every control's rules on each refresh: look identifiers up in a
  // table (the first command of an identifier, as a search in order would find).
  for (std::size_t i = 0; i < commands_.size(); ++i)
    index_.emplace(commands_[i].id, i);
}

// Built on the first call and kept until the program ends, so the command pointers it hands out
// stay valid.
const CommandCatalogue& CommandCatalogue::Shared() {
  static const CommandCatalogue catalogue;
  return catalogue;
}

const Command* CommandCatalogue::Find(int id) const {
  const auto it = index_.find(id);
  return it == index_.end() ? nullptr : &commands_[it->second];
}

// Skips rows without viewKey, so a menu shortcut with the same key text is not returned.
const Command* CommandCatalogue::FindViewKey(const std::string& key) const {
  for (const Command& c : commands_)
    if (c.viewKey && std::find(c.keys.begin(), c.keys.end(), key) != c.keys.end()) return &c;
  return nullptr;
}

bool CommandCatalogue::IsEnabled(int id, const AnalysisSession& s) const {
  const Command* c = Find(id);
  if (!c) return false;
  // Window commands have no session function, so they must pass before the check for one below.
  if (c->windowCommand) return true;
  if (!c->run && !c->runWith) return false;
  return Meets(c->needs, s) && (!c->alsoNeeds || c->alsoNeeds(s));
}

bool CommandCatalogue::IsChecked(int id, const AnalysisSession& s) const {
  const Command* c = Find(id);
  return c && c->checked && c->checked(s);
}

const Command* CommandCatalogue::Runnable(int id, AnalysisSession& s) const {
  const Command* c = Find(id);
  // Window commands are refused by name of their flag because IsEnabled answers true for them.
  if (!c || c->windowCommand || !IsEnabled(id, s)) return nullptr;
  // The busy gate: while a job works on the lists, nothing may change them under it.
  if ((c->needs & kChangesData) && s.jobs().JobRunning()) {
    s.presentation().SetStatusText(0, AnalysisSession::kBusyMessage);
    return nullptr;
  }
  return c;
}

bool CommandCatalogue::Run(int id, AnalysisSession& s) const {
  const Command* c = Find(id);
  // The row's function is checked first, so a command that has only runWith returns false here
  // without showing the busy message.
  if (!c || !c->run || !Runnable(id, s)) return false;
  c->run(s);
  return true;
}

bool CommandCatalogue::Run(int id, AnalysisSession& s, const ControlInput& input) const {
  const Command* c = Find(id);
  if (!c || !c->runWith || !Runnable(id, s)) return false;
  c->runWith(s, input);
  return true;
}

// ---- Recent files ----------------------------------------------------------------------

RecentFileList::RecentFileList(SettingsStore& settings) : settings_(settings) {
  for (int i = 1; i <= kSize; ++i) {
    const std::string path = settings_.GetText(kSection, "File" + std::to_string(i), "");
    // Gaps and repeats are dropped: stored values a, empty, a, b load as a, b.
    if (!path.empty() && std::find(files_.begin(), files_.end(), path) == files_.end())
      files_.push_back(path);
  }
}

void RecentFileList::Add(const std::string& path) {
  if (path.empty()) return;
  // Erasing before inserting keeps each path once: adding c to a, b, c, d gives c, a, b, d, while
  // adding e gives e, a, b, c.
  files_.erase(std::remove(files_.begin(), files_.end(), path), files_.end());
  files_.insert(files_.begin(), path);
  if (files_.size() > static_cast<size_t>(kSize)) files_.resize(kSize);
  Store();
}

void RecentFileList::Remove(const std::string& path) {
  const auto before = files_.size();
  files_.erase(std::remove(files_.begin(), files_.end(), path), files_.end());
  // The store is written only when an entry was really removed.
  if (files_.size() != before) Store();
}

// Writes all four values, blank ones included, so a shortened list leaves no old path behind to be
// loaded next time.
void RecentFileList::Store() {
  for (int i = 0; i < kSize; ++i)
    settings_.SetText(kSection, "File" + std::to_string(i + 1),
                      i < static_cast<int>(files_.size()) ? files_[i] : std::string());
}

}  // namespace qm::app
