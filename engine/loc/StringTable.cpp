/*
 * Turns JSON text into a table of entry names and texts, and answers look-ups in it. Loading from
 * a path reads the file within the size limit and hands the text to Parse, which tries the strict
 * FlatReader first. When that reader refuses, Parse starts again from the first byte with the
 * general JSON reader, which can skip single unsuitable values. FlatReader is a one-pass scanner:
 * its methods share one position that only moves forward, so a refusal ends the whole attempt.
 */
#include "engine/loc/StringTable.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/Console.h"
#include "engine/io/DataReader.h"
#include "engine/io/FileAccess.h"

namespace {

// Reads the usual form of a table file, one object of names and texts and nothing else,
// straight into the entries, without building a document first. False, with nothing kept,
// for anything else (another kind of value, a syntax error, a byte sequence that is not
// UTF-8, a byte order mark): the general reader then reads the file and names the fault.
class FlatReader {
 public:
  explicit FlatReader(std::string_view text) : text_(text) {}

  // On false, entries may still hold the pairs read before the failure, so the caller must use
  // them only after true. An empty object succeeds with no pairs.
  bool Read(std::vector<std::pair<std::string, std::string>>& entries) {
    SkipSpace();
    if (!Take('{')) return false;
    SkipSpace();
    if (Take('}')) return AtEnd();
    std::string name;
    std::string value;
    while (true) {
      // A name is required after each comma, so a trailing comma as in {"A":"x",} is refused here.
      SkipSpace();
      if (!String(name)) return false;
      SkipSpace();
      if (!Take(':')) return false;
      SkipSpace();
      if (!String(value)) return false;
      // Moving from name and value is fine because String clears its output before filling it
      // again.
      entries.emplace_back(std::move(name), std::move(value));
      SkipSpace();
      if (Take('}')) return AtEnd();
      if (!Take(',')) return false;
    }
  }

 private:
  // Anything but white space after the closing brace makes the read fail.
  bool AtEnd() {
    SkipSpace();
    return at_ == text_.size();
  }
  void SkipSpace() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
      ++at_;
  }
  bool Take(char c) {
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  unsigned char Byte(std::size_t i) const { return static_cast<unsigned char>(text_[i]); }

  // Decodes one quoted string into out by alternating between copying a plain run in bulk and
  // decoding one escape. The position ends just past the closing quote.
  bool String(std::string& out) {
    out.clear();
    if (!Take('"')) return false;
    while (at_ < text_.size()) {
      // The plain run up to the next quote, escape or control byte; UTF-8 sequences are
      // checked in passing.
      std::size_t end = at_;
      while (end < text_.size()) {
        const unsigned char c = Byte(end);
        if (c >= 0x80) {
          const std::size_t length = Utf8Length(end);
          // Refusing here keeps ill-formed bytes out of the table, since plain runs are copied
          // without another check.
          if (length == 0) return false;
          end += length;
          continue;
        }
        if (c == '"' || c == '\\' || c < 0x20) break;
        ++end;
      }
      out.append(text_.data() + at_, end - at_);
      at_ = end;
      if (at_ >= text_.size()) return false;
      const unsigned char c = Byte(at_);
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c < 0x20) return false;  // a control character must be escaped
      // Only a backslash is left at this point, which is what Escape relies on when it steps over
      // one byte unchecked.
      if (!Escape(out)) return false;
    }
    return false;
  }

  // Reads exactly four hex digits, most significant first: "00e9" gives 0xE9. The position may
  // have moved on failure, which does no harm because the callers then give up.
  bool Hex4(std::uint32_t& value) {
    if (at_ + 4 > text_.size()) return false;
    value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      value <<= 4;
      if (c >= '0' && c <= '9') {
        value |= static_cast<std::uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        value |= static_cast<std::uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        value |= static_cast<std::uint32_t>(c - 'A' + 10);
      } else {
        return false;
      }
    }
    return true;
  }

  bool Escape(std::string& out) {
    ++at_;  // the backslash
    if (at_ >= text_.size()) return false;
    const char c = text_[at_++];
    switch (c) {
      case '"':
      case '\\':
      case '/':
        out += c;
        return true;
      case 'b':
        out += '\b';
        return true;
      case 'f':
        out += '\f';
        return true;
      case 'n':
        out += '\n';
        return true;
      case 'r':
        out += '\r';
        return true;
      case 't':
        out += '\t';
        return true;
      case 'u':
        break;
      default:
        return false;
    }
    std::uint32_t code = 0;
    if (!Hex4(code)) return false;
    if (code >= 0xDC00 && code <= 0xDFFF) return false;  // a low surrogate alone
    if (code >= 0xD800 && code <= 0xDBFF) {
      std::uint32_t low = 0;
      if (!Take('\\') || !Take('u') || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    Encode(code, out);
    return true;
  }

  // Appends code as UTF-8; it must not be a surrogate or exceed 0x10FFFF, which Escape ensures.
  // For example 0xE9 takes the two-byte branch and becomes 0xC3 0xA9.
  static void Encode(std::uint32_t code, std::string& out) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  // The length of the well-formed UTF-8 sequence at i (no overlong forms, no surrogates,
  // at most U+10FFFF); 0 when there is none.
  std::size_t Utf8Length(std::size_t i) const {
    const unsigned char lead = Byte(i);
    std::size_t length = 0;
    unsigned char min = 0x80;
    unsigned char max = 0xBF;  // the allowed range of the second byte
    // Leads 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      // After 0xE0 a second byte below 0xA0 would be an overlong form; after 0xED one above 0x9F
      // would encode a surrogate.
      if (lead == 0xE0) min = 0xA0;
      if (lead == 0xED) max = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      // The same idea for four bytes: 0xF0 needs at least 0x90 to reach U+10000, and 0xF4 at most
      // 0x8F to stay within U+10FFFF.
      if (lead == 0xF0) min = 0x90;
      if (lead == 0xF4) max = 0x8F;
    } else {
      return 0;
    }
    // Must come before the reads below, as a sequence may be cut off by the end of the text.
    if (i + length > text_.size()) return 0;
    const unsigned char second = Byte(i + 1);
    if (second < min || second > max) return 0;
    for (std::size_t k = 2; k < length; ++k) {
      if ((Byte(i + k) & 0xC0) != 0x80) return 0;
    }
    return length;
  }

  // Not owned: the characters must outlive the reader.
  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

// The pointer leads into the map. Adding other entries leaves it valid, while setting the same
// entry changes the text it shows.
const std::string* StringTable::Find(std::string_view entry) const {
  auto it = entries_.find(entry);
  return it != entries_.end() ? &it->second : nullptr;
}

// Copies of the names, in the map's sorted order rather than the file's.
std::vector<std::string> StringTable::EntryNames() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const auto& [name, text] : entries_) names.push_back(name);
  return names;
}

std::optional<StringTable> StringTable::LoadFile(const std::string& path, std::string name, std::string localeCode,
                                                 std::string& error) {
  std::string text;
  std::string reason;
  const DataLimits limits;
  switch (FileAccess::ReadFile(path, limits.maxBytes, text, reason)) {
    case FileAccess::ReadOutcome::Read:
      // The path doubles as the source name, so messages from parsing point at the file.
      return Parse(text, std::move(name), std::move(localeCode), path, error);
    case FileAccess::ReadOutcome::TooLarge:
      error = path + ": larger than the limit of " + std::to_string(limits.maxBytes) + " bytes";
      return std::nullopt;
    case FileAccess::ReadOutcome::Failed:
      break;
  }
  error = reason;  // "cannot open <path>: ..."
  return std::nullopt;
}

std::optional<StringTable> StringTable::Parse(std::string_view json, std::string name, std::string localeCode,
                                              const std::string& source, std::string& error) {
  StringTable table(std::move(name), std::move(localeCode));
  std::vector<std::pair<std::string, std::string>> entries;
  if (FlatReader(json).Read(entries)) {
    // Assigning rather than inserting lets the last of several equal names win: {"A":"x","A":"y"}
    // gives "y".
    for (auto& [entry, text] : entries) table.entries_.insert_or_assign(std::move(entry), std::move(text));
    return table;
  }
  nlohmann::json root;
  if (!DataReader::Parse(std::string(json), source, root, error)) return std::nullopt;
  if (!root.is_object()) {
    error = source + " must hold one JSON object of entry names and texts";
    return std::nullopt;
  }
  for (const auto& [entry, value] : root.items()) {
    // One unsuitable value does not cost the table: {"A":"x","B":3} fails the flat read at 3, then
    // keeps A here and warns about B.
    if (!value.is_string()) {
      Console::Warning("String table " + source + ": entry '" + entry + "' is not a text; skipped");
      continue;
    }
    table.Set(entry, value.get<std::string>());
  }
  return table;
}
