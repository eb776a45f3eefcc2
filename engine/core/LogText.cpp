#include "engine/core/LogText.h"

#include <fmt/format.h>

namespace {

// The length of the UTF-8 sequence at text[i] and its code point; 0 when the bytes there
// are not a well-formed sequence (overlong forms and surrogates included).
std::size_t Decode(std::string_view text, std::size_t i, char32_t& cp) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b = byte(i);
  std::size_t length = 0;
  char32_t min = 0;
  if (b < 0x80) {
    cp = b;
    return 1;
  }
  if ((b & 0xE0) == 0xC0) {
    length = 2;
    cp = b & 0x1F;
    min = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    length = 3;
    cp = b & 0x0F;
    min = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    length = 4;
    cp = b & 0x07;
    min = 0x10000;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

bool LogText::IsUnsafe(char32_t cp) {
  if (cp < 0x20 || cp == 0x7F) return true;
  if (cp >= 0x80 && cp <= 0x9F) return true;                      // C1 controls (CSI among them)
  if (cp == 0x061C || cp == 0x200E || cp == 0x200F) return true;  // direction marks
  if (cp >= 0x202A && cp <= 0x202E) return true;                  // embeddings and overrides
  if (cp >= 0x2066 && cp <= 0x2069) return true;                  // isolates
  if (cp == 0x2028 || cp == 0x2029) return true;                  // line and paragraph separators
  return false;
}

std::string LogText::Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const std::size_t length = Decode(text, i, cp);
    if (length == 0) {
      out += fmt::format("\\x{:02X}", static_cast<unsigned char>(text[i]));
      ++i;
      continue;
    }
    if (!IsUnsafe(cp)) {
      out.append(text.substr(i, length));
    } else if (cp == '\n') {
      out += "\\n";
    } else if (cp == '\r') {
      out += "\\r";
    } else if (cp == '\t') {
      out += "\\t";
    } else if (cp < 0x80) {
      out += fmt::format("\\x{:02X}", static_cast<unsigned>(cp));
    } else {
      out += fmt::format("\\u{{{:04X}}}", static_cast<unsigned>(cp));
    }
    i += length;
  }
  return out;
}

std::string LogText::Excerpt(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return Escape(text);
  std::size_t cut = maxBytes;
  // Back to the start of a character the cut would split (at most three continuation bytes).
  for (int k = 0; k < 3 && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80; ++k) --cut;
  return Escape(text.substr(0, cut)) + fmt::format("... ({} bytes)", text.size());
}

std::string LogText::SafeJson(std::string_view json) {
  std::string out;
  out.reserve(json.size());
  for (std::size_t i = 0; i < json.size();) {
    char32_t cp = 0;
    std::size_t length = Decode(json, i, cp);
    if (length == 0) {
      out += "\\ufffd";  // only inside a string can a byte be anything but ASCII
      ++i;
      continue;
    }
    if ((cp >= 0x80 || cp == 0x7F) && IsUnsafe(cp)) {  // below 0x20 the writer escapes already
      out += fmt::format("\\u{:04x}", static_cast<unsigned>(cp));
    } else {
      out.append(json.substr(i, length));
    }
    i += length;
  }
  return out;
}
