// A small writer of one JSON value onto a string: objects, arrays, strings, numbers,
// booleans. Numbers use the C notation whatever the locale; a value that is not finite
// becomes null (JSON has no NaN). Strings are escaped, and bytes that are not UTF-8 (a
// file name can hold any bytes) become U+FFFD, so the result is always valid JSON.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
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

  //! One member of the enclosing object: `name`, then `value` as Value writes it.
  template <class T>
  void Member(std::string_view name, const T& value) {
    Key(name);
    Value(value);
  }
  //! A value written by its type: a bool as Bool, another integer as Integer, a floating
  //! value as Number, text as String, and a range of those as an array of them.
  template <class T>
  void Value(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      Bool(value);
    } else if constexpr (std::is_integral_v<T>) {
      Integer(value);
    } else if constexpr (std::is_floating_point_v<T>) {
      Number(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      String(value);
    } else {
      BeginArray();
      for (const auto& item : value)
        Value(item);
      EndArray();
    }
  }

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
