/*
 * Builds JSON text piece by piece in `out_`, placing the commas itself. `hasItem_` is a stack with
 * one entry per open object or array, telling whether it already holds an item; `afterKey_` marks
 * that a key is waiting for its value. The caller must pair each Begin with its End and follow
 * each Key with one value, as nothing here checks this.
 */
#include "cli/json_writer.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "base/text_format.h"

namespace qm::cli {

// Must run before anything is appended. A value after a key needs no comma, because Key already
// wrote it: Key a, Integer 1, Key b, Integer 2 yields "a":1,"b":2. At the top level the stack is
// empty and no comma is written.
void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!hasItem_.empty()) {
    if (hasItem_.back()) out_ += ',';
    hasItem_.back() = true;
  }
}

void JsonWriter::BeginObject() {
  BeforeValue();
  out_ += '{';
  hasItem_.push_back(false);
}

void JsonWriter::EndObject() {
  hasItem_.pop_back();
  out_ += '}';
}

void JsonWriter::BeginArray() {
  BeforeValue();
  out_ += '[';
  hasItem_.push_back(false);
}

void JsonWriter::EndArray() {
  hasItem_.pop_back();
  out_ += ']';
}

void JsonWriter::Key(std::string_view name) {
  BeforeValue();
  out_ += Quote(name);
  out_ += ':';
  afterKey_ = true;
}

void JsonWriter::String(std::string_view text) {
  BeforeValue();
  out_ += Quote(text);
}

void JsonWriter::Number(double value) {
  BeforeValue();
  // JSON has no notation for infinity or NaN, so they become null.
  if (!std::isfinite(value)) {
    out_ += "null";
    return;
  }
  // The shortest text that reads back as the same double; never the locale's notation.
  char buffer[32];
  // The longest shortest-form double takes 24 characters, so 32 are enough.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out_.append(buffer, ec == std::errc() ? end : buffer);
}

void JsonWriter::Integer(long long value) {
  BeforeValue();
  out_ += std::to_string(value);
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
}

void JsonWriter::Null() {
  BeforeValue();
  out_ += "null";
}

namespace {

// Length of the well-formed UTF-8 sequence at s[i], or 0 when it is not one (overlong forms,
// surrogates and code points above U+10FFFF included).
size_t Utf8Length(std::string_view s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  size_t n = 0;
  unsigned int cp = 0;
  // C0 and C1 could only start overlong forms, bytes above F4 would exceed U+10FFFF, and 80 to BF
  // are continuation bytes; none may lead.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: C3 A9 gives 3 * 64 + 0x29 = 0xE9.
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return 0;
  if (cp >= 0xD800 && cp <= 0xDFFF) return 0;
  return n;
}

}  // namespace

// Input is taken as UTF-8, and well-formed sequences are copied unchanged.
std::string JsonWriter::Quote(std::string_view text) {
  std::string q;
  q.reserve(text.size() + 2);
  q += '"';
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const size_t n = Utf8Length(text, i);
      if (n == 0) {
        q += "\\ufffd";
        ++i;
      } else {
        q.append(text.substr(i, n));
        i += n;
      }
      continue;
    }
    switch (c) {
      case '"':
        q += "\\\"";
        break;
      case '\\':
        q += "\\\\";
        break;
      case '\n':
        q += "\\n";
        break;
      case '\r':
        q += "\\r";
        break;
      case '\t':
        q += "\\t";
        break;
      case '\b':
        q += "\\b";
        break;
      case '\f':
        q += "\\f";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          q += CFormat("\\u%04x", c);
        } else {
          q += static_cast<char>(c);
        }
    }
    ++i;
  }
  q += '"';
  return q;
}

}  // namespace qm::cli
