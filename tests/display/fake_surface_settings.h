// A settings port over two maps, for the 3-D view's tests.
#pragma once

#include <cctype>
#include <map>
#include <string>
#include <utility>

#include "display/surface_view_state.h"

namespace qm::display::testing_support {

// Settings keyed without regard to letter case, as the store compares them.
class FakeSettings : public SurfaceSettings {
 public:
  // Integers and texts live in separate maps, so a value written with SetInt is not found by
  // GetText, which then returns its fallback.
  int GetInt(const std::string& s, const std::string& v, int fallback) const override {
    auto it = ints.find(Key(s, v));
    return it == ints.end() ? fallback : it->second;
  }
  std::string GetText(const std::string& s, const std::string& v,
                      const std::string& fallback) const override {
    auto it = texts.find(Key(s, v));
    return it == texts.end() ? fallback : it->second;
  }
  void SetInt(const std::string& s, const std::string& v, int value) override {
    ints[Key(s, v)] = value;
    ++writes;
  }
  void SetText(const std::string& s, const std::string& v, const std::string& t) override {
    texts[Key(s, v)] = t;
    ++writes;
  }
  // Both parts arrive by value, so only copies are folded. The cast to unsigned char is needed
  // because std::tolower is undefined for negative char values.
  static std::pair<std::string, std::string> Key(std::string s, std::string v) {
    for (char& ch : s)
      ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (char& ch : v)
      ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return {s, v};
  }
  // A missing value shows as -1, which lies outside the sliders' 0 to 100, so comparing with the
  // expected set fails if one was not written.
  LightParams StoredLights() const {
    LightParams p{};
    for (int i = 0; i < kLightParamCount; ++i)
      p[i] = GetInt("Light", LightValueName(i), -1);
    return p;
  }
  std::map<std::pair<std::string, std::string>, int> ints;
  std::map<std::pair<std::string, std::string>, std::string> texts;
  // Counts each call to either setter, even when the same value is stored again.
  int writes = 0;
};

}  // namespace qm::display::testing_support
