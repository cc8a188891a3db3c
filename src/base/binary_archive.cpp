/*
 * Turns integers, doubles and strings into little-endian bytes and back, one byte at a time, so
 * the result does not depend on the byte order of the machine. The writer appends to a growing
 * buffer; the reader sends each read through one bounds check that advances a shared position and
 * remembers failure. Strings are UTF-8 in memory and UTF-16 in the archive, and the two conversion
 * functions at the end do that work for both sides. Fields carry no type tags, so they must be
 * read in the order they were written.
 */
#include "base/binary_archive.h"

#include <cstring>

namespace qm {
namespace {

// Appends the `count` low bytes of `u` to `w`, least significant first.
void WriteLittleEndian(BinaryWriter& w, uint64_t u, int count) {
  for (int i = 0; i < count; ++i)
    w.Byte(static_cast<uint8_t>((u >> (8 * i)) & 0xFF));
}

// The unsigned number stored least significant byte first in p[0 .. count).
uint64_t ReadLittleEndian(const char* p, int count) {
  // Each char goes through uint8_t first; where char is signed, a byte such as 0xFE would
  // otherwise be sign-extended and set all the higher bits.
  uint64_t u = 0;
  for (int i = 0; i < count; ++i)
    u |= static_cast<uint64_t>(static_cast<uint8_t>(p[i])) << (8 * i);
  return u;
}

}  // namespace

void BinaryWriter::Byte(uint8_t v) {
  bytes_.push_back(static_cast<char>(v));
}

void BinaryWriter::UInt16(uint16_t v) {
  WriteLittleEndian(*this, v, 2);
}

void BinaryWriter::Int32(int32_t v) {
  // The unsigned cast keeps the two's complement pattern: -2 is stored as FE FF FF FF.
  WriteLittleEndian(*this, static_cast<uint32_t>(v), 4);
}

void BinaryWriter::Double(double v) {
  uint64_t u;
  // Copies the bit pattern, so NaN payloads and the sign of zero are kept and no aliasing rule is
  // broken.
  std::memcpy(&u, &v, sizeof u);
  WriteLittleEndian(*this, u, 8);
}

void BinaryWriter::String(std::string_view utf8) {
  const std::u16string units = Utf8ToUtf16(utf8);
  const size_t n = units.size();
  // The marker comes out as FF FE FF. "AB" is then 02 41 00 42 00, while a text of 300 units goes
  // on with FF 2C 01 before its characters.
  Byte(0xFF);
  UInt16(0xFFFE);
  // 0xFF cannot be a one-byte length because it announces the longer form, and 0xFFFE and 0xFFFF
  // are taken in the 16-bit field in the same way. The limits here must agree with
  // BinaryReader::String.
  if (n < 0xFF) {
    Byte(static_cast<uint8_t>(n));
  } else if (n < 0xFFFE) {
    Byte(0xFF);
    UInt16(static_cast<uint16_t>(n));
  } else {
    Byte(0xFF);
    UInt16(0xFFFF);
    Int32(static_cast<int32_t>(n));
  }
  for (char16_t c : units)
    UInt16(static_cast<uint16_t>(c));
}

bool BinaryReader::Take(size_t n, const char*& p) {
  // pos_ never exceeds the size, so the subtraction cannot wrap, whereas pos_ + n could for a huge
  // n. On failure the position stays put and p is not set.
  if (!ok_ || bytes_.size() - pos_ < n) {
    ok_ = false;
    return false;
  }
  p = bytes_.data() + pos_;
  pos_ += n;
  return true;
}

bool BinaryReader::Byte(uint8_t& v) {
  const char* p;
  if (!Take(1, p)) return false;
  v = static_cast<uint8_t>(p[0]);
  return true;
}

bool BinaryReader::UInt16(uint16_t& v) {
  const char* p;
  if (!Take(2, p)) return false;
  v = static_cast<uint16_t>(ReadLittleEndian(p, 2));
  return true;
}

bool BinaryReader::Int32(int32_t& v) {
  const char* p;
  if (!Take(4, p)) return false;
  v = static_cast<int32_t>(static_cast<uint32_t>(ReadLittleEndian(p, 4)));
  return true;
}

bool BinaryReader::Double(double& v) {
  const char* p;
  if (!Take(8, p)) return false;
  const uint64_t u = ReadLittleEndian(p, 8);
  std::memcpy(&v, &u, sizeof v);
  return true;
}

bool BinaryReader::String(std::string& utf8) {
  // Length prefix: byte; 0xFF escapes to 16 bits; 0xFFFE there marks UTF-16 and the
  // length follows again; 0xFFFF escapes to 32 bits.
  bool wide = false;
  uint8_t b = 0;
  if (!Byte(b)) return false;
  uint64_t length = b;
  if (b == 0xFF) {
    uint16_t w = 0;
    if (!UInt16(w)) return false;
    if (w == 0xFFFE) {
      wide = true;
      if (!Byte(b)) return false;
      length = b;
      // A short length leaves b below 0xFF and skips the next block; a long one leaves b at 0xFF
      // and the new 16-bit value in w, just as the older form does.
      if (b == 0xFF && !UInt16(w)) return false;
    }
    if (b == 0xFF) {
      length = w;
      if (w == 0xFFFF) {
        int32_t d = 0;
        if (!Int32(d)) return false;
        // Read back as unsigned, so a set top bit gives a large length and not a negative one.
        length = static_cast<uint32_t>(d);
      }
    }
  }
  // At most 2 * (2^32 - 1), which fits in 64 bits. Comparing with remaining() before the narrowing
  // cast and the allocation stops a damaged length from requesting gigabytes.
  const uint64_t size = wide ? length * 2 : length;
  if (size > remaining()) {
    ok_ = false;
    return false;
  }
  const char* p;
  if (!Take(static_cast<size_t>(size), p)) return false;
  if (wide) {
    std::u16string units(static_cast<size_t>(length), u'\0');
    for (size_t i = 0; i < units.size(); ++i) {
      units[i] = static_cast<char16_t>(static_cast<uint8_t>(p[2 * i]) |
                                       (static_cast<uint8_t>(p[2 * i + 1]) << 8));
    }
    utf8 = Utf16ToUtf8(units);
  } else {
    std::u16string units;
    units.reserve(static_cast<size_t>(length));
    // Latin-1 codes equal the first 256 Unicode code points, so each byte is already a UTF-16
    // unit.
    for (size_t i = 0; i < length; ++i)
      units.push_back(static_cast<uint8_t>(p[i]));
    utf8 = Utf16ToUtf8(units);
  }
  return true;
}

std::u16string Utf8ToUtf16(std::string_view s) {
  std::u16string out;
  // Enough for any input: no sequence yields more units than it has bytes, four bytes giving two
  // units at most.
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<uint8_t>(s[i]);
    // Stray continuation bytes and impossible lead bytes match no case below and keep this
    // replacement, using up one byte.
    uint32_t cp = 0xFFFD;
    size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 0x6) {
      len = 2;
    } else if ((c >> 4) == 0xE) {
      len = 3;
    } else if ((c >> 3) == 0x1E) {
      len = 4;
    }
    if (len > 1) {
      if (i + len > s.size()) {
        len = 1;
      } else {
        // Keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for two, three or four
        // bytes. E2 82 AC gives 2, then 0x82, then 0x20AC.
        uint32_t v = c & (0x7F >> len);
        bool good = true;
        for (size_t k = 1; k < len; ++k) {
          const auto cc = static_cast<uint8_t>(s[i + k]);
          if ((cc >> 6) != 0x2) {
            good = false;
            break;
          }
          v = (v << 6) | (cc & 0x3F);
        }
        // Rejects values written with more bytes than they need; C0 80 becomes two U+FFFD, one for
        // each byte.
        const bool overlong =
            (len == 2 && v < 0x80) || (len == 3 && v < 0x800) || (len == 4 && v < 0x10000);
        if (good && !overlong && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
          cp = v;
        } else {
          // Only the lead byte is given up, so a valid character right after a broken sequence is
          // still decoded.
          len = 1;
        }
      }
    }
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600, which splits into D83D and DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t cp = s[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
        s[i + 1] <= 0xDFFF) {
      // Undoes the split: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra increment
      // skips the low half.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      // A surrogate without its partner has no valid UTF-8 form.
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace qm
