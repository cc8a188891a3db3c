// Little-endian binary records in the layout of the program's binary files (".ini",
// ".oln", ".frn", ".rgn"): 32-bit integers, IEEE doubles and length-prefixed strings.
//
// The reader checks every size against the bytes actually present before it allocates;
// after the first failure every further read fails too, so a caller can read a whole
// record and test `ok()` once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qm {

class BinaryWriter {
 public:
  void Int32(int32_t v);
  void UInt16(uint16_t v);
  void Byte(uint8_t v);
  void Double(double v);
  //! A string in the archive layout: 0xFF, 0xFFFE (the UTF-16 marker), the length in
  //! UTF-16 code units (one byte if < 255; else 0xFF and 16 bits if < 0xFFFE; else 0xFF,
  //! 0xFFFF and 32 bits), then the code units as UTF-16LE. `utf8` is converted.
  void String(std::string_view utf8);

  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

class BinaryReader {
 public:
  explicit BinaryReader(std::string_view bytes) : bytes_(bytes) {}

  bool Int32(int32_t& v);
  bool UInt16(uint16_t& v);
  bool Byte(uint8_t& v);
  bool Double(double& v);
  //! Reads a string written by BinaryWriter::String, or the older single-byte form (a
  //! length without the UTF-16 marker, then Latin-1 characters); returns UTF-8.
  bool String(std::string& utf8);

  bool ok() const { return ok_; }
  size_t position() const { return pos_; }
  size_t remaining() const { return ok_ ? bytes_.size() - pos_ : 0; }

 private:
  bool Take(size_t n, const char*& p);

  std::string_view bytes_;
  size_t pos_ = 0;
  bool ok_ = true;
};

//! UTF-8 to UTF-16 code units and back; malformed sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace qm
