// A small writer of one JSON value onto a string: objects, arrays, strings, numbers,
// booleans. Numbers use the C notation whatever the locale; a value that is not finite
// becomes null (JSON has no NaN). Strings are escaped, and bytes that are not UTF-8 (a
// file name can hold any bytes) become U+FFFD, so the result is always valid JSON.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm::cli {

class JsonWriter {
 public:
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  //! The name of the next member of the enclosing object.
  void Key(std::string_view name);
  void String(std::string_view text);
  void Number(double value);
  void Integer(long long value);
  void Bool(bool value);
  void Null();

  //! The text written so far (complete once every object and array is closed).
  const std::string& str() const { return out_; }

  //! `text` as a quoted JSON string.
  static std::string Quote(std::string_view text);

 private:
  void BeforeValue();
  std::string out_;
  // Per open container: true once it holds a member; an object's key writes the comma.
  std::vector<bool> hasItem_;
  bool afterKey_ = false;
};

}  // namespace qm::cli
