/*
 * Turns JSON text and files into typed values, falling back to a default where a value is missing
 * or unusable. Open loads a file within its limits and settles on an object; the typed readers
 * then look a field up through Find, check its kind and range, and return it or the fallback.
 * Object and Objects make child readers that point into the same document and share the parent's
 * problem count. Field problems go through Report, which counts each one but logs a field once
 * until ResetReports.
 */
#include "engine/io/DataReader.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Console.h"
#include "engine/core/ServiceState.h"
#include "engine/io/FileAccess.h"

namespace {

struct ReaderState {
  std::set<std::string> reported;  // file + "\n" + field of every problem already written
};
ServiceState<ReaderState> state("DataReader");
std::set<std::string>& Reported() { return state->reported; }

// Lives as long as the program, so a reader that has no object of its own can keep a pointer to
// it.
const nlohmann::json& EmptyObject() {
  static const nlohmann::json empty = nlohmann::json::object();
  return empty;
}

// Raw returns a reference, so a missing field needs a null value that outlives the call.
const nlohmann::json& Null() {
  static const nlohmann::json null;
  return null;
}

// Lists and objects are only named, as their contents could fill the line; text is cut after 40
// bytes.
std::string Describe(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return v.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::string: {
      std::string s = v.get<std::string>();
      if (s.size() > 40) s = s.substr(0, 40) + "…";
      return "text \"" + s + "\"";
    }
    case nlohmann::json::value_t::array:
      return "a list";
    case nlohmann::json::value_t::object:
      return "an object";
    // Signed, unsigned and floating-point numbers are separate kinds in the library, and all of
    // them land here.
    default:
      return "the number " + v.dump();
  }
}

// A number a float can hold: finite, and within the float's range.
bool ReadNumber(const nlohmann::json& v, double& out) {
  if (!v.is_number()) return false;
  out = v.get<double>();
  // Compared as a double, before any caller narrows it: 1e39 is finite here but above the float
  // maximum of about 3.4e38, so it is refused. By then out has been overwritten, so it means
  // something only when the result is true.
  return std::isfinite(out) && std::fabs(out) <= static_cast<double>(std::numeric_limits<float>::max());
}

// True for a list or object of numbers of which one is beyond a float.
bool HoldsHugeNumber(const nlohmann::json& v) {
  if (!v.is_array() && !v.is_object()) return false;
  bool huge = false;
  for (const auto& e : v) {
    // An entry of another kind makes the whole value a wrong kind, whatever else it holds: [1e39,
    // 2] gives true, [1e39, "a"] gives false.
    if (!e.is_number()) return false;
    double d = 0.0;
    if (!ReadNumber(e, d)) huge = true;
  }
  return huge;
}

// The value as written, cut to a length for one line.
std::string Clip(const nlohmann::json& v) {
  std::string s = v.dump();
  if (s.size() > 60) s = s.substr(0, 60) + "…";
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes six hex digits, or eight with alpha. For "#FF8000" the loop runs with i = 1, 3 and 5 and
// reads 255, 128 and 0, giving 1, about 0.502 and 0, while alpha keeps its 1. The two lengths
// allowed keep text[i + 1] inside the text, and out is written only on success.
bool ParseHexColour(const std::string& text, Color& out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  float channels[4] = {0, 0, 0, 1};
  for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
    const int hi = HexDigit(text[i]);
    const int lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

std::string Show(Vector2 v) { return fmt::format("[{}, {}]", v.x, v.y); }
std::string Show(Vector3 v) { return fmt::format("[{}, {}, {}]", v.x, v.y, v.z); }
std::string Show(Color c) { return fmt::format("[{}, {}, {}, {}]", c.r, c.g, c.b, c.a); }

}  // namespace

// data is null after every fault, and detail is filled only for NotJson; the other faults are told
// by the return value alone.
DataReader::Fault DataReader::ParseBounded(const std::string& text, nlohmann::json& data, std::string& detail,
                                           Limits limits) {
  data = nullptr;
  detail.clear();
  // Checked first, so neither the search for a NUL nor the parser runs over a text that is too
  // large.
  if (text.size() > limits.maxBytes) return Fault::TooLarge;
  // The parser would take a NUL byte for the end of the text.
  if (const auto nul = text.find('\0'); nul != std::string::npos) {
    detail = fmt::format("a NUL byte at byte {}", nul);
    return Fault::NotJson;
  }
  // The parser keeps no call stack per level; the callback refuses a level too deep before
  // its value is made, and from then on keeps nothing, so no deep value ever exists.
  bool tooDeep = false;
  const int maxDepth = limits.maxDepth;
  const auto limit = [&tooDeep, maxDepth](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    if (tooDeep) return false;
    const bool opens =
        event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start;
    // depth is the number of levels already open, 0 for the outermost. With maxDepth 2, [[1]]
    // opens at 0 and 1 and passes; [[[1]]] also opens at 2 and is refused.
    if (opens && depth >= maxDepth) tooDeep = true;
    return !tooDeep;
  };
  try {
    nlohmann::json parsed = nlohmann::json::parse(text, limit);
    // Values refused by the callback do not make parse throw, so the flag has to be checked before
    // the result is used. A deep text that is also malformed throws instead and comes back as
    // NotJson.
    if (tooDeep) return Fault::TooDeep;
    data = std::move(parsed);
  } catch (const nlohmann::json::exception& e) {
    detail = e.what();
    return Fault::NotJson;
  }
  return Fault::None;
}

// Puts the fault into words, with the name in the message. error is written only on failure; after
// a success it still holds what the caller had in it.
bool DataReader::Parse(const std::string& text, const std::string& name, nlohmann::json& data, std::string& error,
                       Limits limits) {
  std::string detail;
  switch (ParseBounded(text, data, detail, limits)) {
    case Fault::None:
      return true;
    case Fault::TooLarge:
      error = fmt::format("{}: larger than the limit of {} bytes", name, limits.maxBytes);
      break;
    case Fault::TooDeep:
      error = fmt::format("{}: nests deeper than {} levels", name, limits.maxDepth);
      break;
    case Fault::NotJson:
      error = fmt::format("{} is not valid JSON: {}", name, detail);
      break;
  }
  return false;
}

bool DataReader::ReadText(const std::string& path, std::string& text, std::string& error, Limits limits) {
  std::string reason;
  switch (FileAccess::ReadFile(path, limits.maxBytes, text, reason)) {
    case FileAccess::ReadOutcome::Read:
      return true;
    case FileAccess::ReadOutcome::TooLarge:
      error = fmt::format("{}: larger than the limit of {} bytes", path, limits.maxBytes);
      return false;
    case FileAccess::ReadOutcome::Failed:
      break;
  }
  error = reason;
  return false;
}

bool DataReader::ReadFile(const std::string& path, nlohmann::json& data, std::string& error, Limits limits) {
  data = nullptr;
  std::string text;
  // The && keeps Parse from running after a failed read, so error holds the read's message and
  // data stays null.
  return ReadText(path, text, error, limits) && Parse(text, path, data, error, limits);
}

// Gives a reader even when the file is no use. That reader sees an empty object, so optional
// fields quietly take their defaults and required ones are reported as missing as well.
DataReader DataReader::Open(const std::string& path, Limits limits) {
  auto data = std::make_shared<nlohmann::json>();
  std::string error;
  if (!ReadFile(path, *data, error, limits)) {
    // Written straight to the console, as there is no reader yet: it is not in the problem count,
    // and it is logged again at each failing Open.
    Console::Error(error + "; every value of it takes its default");
  } else if (!data->is_object()) {
    Console::Error(fmt::format("{}: the top level must be an object, not {}; every value of it takes its default", path,
                               data->type_name()));
  }
  // A failed read left null here, so this covers both failures.
  if (!data->is_object()) *data = nlohmann::json::object();
  DataReader reader(*data, path);
  // The reader already points at the JSON on the heap. Moving the shared pointer hands over
  // ownership without moving the JSON, so data_ stays good.
  reader.owned_ = std::move(data);
  return reader;
}

void DataReader::ResetReports() { state.Reset(); }

// Starts a new problem count, which the child readers then share. The data is pointed to, not
// copied, so it must outlive the reader.
DataReader::DataReader(const nlohmann::json& data, std::string file)
    : DataReader(data, std::move(file), "", std::make_shared<int>(0)) {}

DataReader::DataReader(const nlohmann::json& data, std::string file, std::string prefix, std::shared_ptr<int> problems)
    : data_(&data), file_(std::move(file)), prefix_(std::move(prefix)), problems_(std::move(problems)) {
  if (!data_->is_object()) data_ = &EmptyObject();
}

// A repeat is recognised by file and field, not by message: a second, different problem with the
// same field is counted but not logged.
void DataReader::Report(const std::string& field, const std::string& what) {
  // Must come before the check for repeats: Vec2In tells from a changed count that Vec2 fell back,
  // even when no line was written.
  ++*problems_;
  // A template builder reads its data at every copy it makes: the first time is enough.
  if (!Reported().insert(file_ + "\n" + FieldName(field)).second) return;
  Console::Error(fmt::format("{}: field \"{}\": {}", file_, FieldName(field), what));
}

void DataReader::WrongKind(const std::string& field, const char* expected, const nlohmann::json& found,
                           const std::string& fallback) {
  Report(field, fmt::format("expected {} but found {}; using {}", expected, Describe(found), fallback));
}

bool DataReader::Has(const std::string& field) const { return data_->contains(field); }

// A missing field and one written as null look the same here; Has tells them apart.
const nlohmann::json& DataReader::Raw(const std::string& field) const {
  const auto it = data_->find(field);
  return it == data_->end() ? Null() : *it;
}

// Null means the field is missing. A field written as null is found, so even an optional one is
// then reported as the wrong kind. Readers whose fallback has to be formatted pass Optional and
// report a missing field themselves; those that fall back to something empty let Find do it.
const nlohmann::json* DataReader::Find(const std::string& field, Need need, const char* fallbackForMissing) {
  const auto it = data_->find(field);
  if (it == data_->end()) {
    if (need == Need::Required && fallbackForMissing != nullptr)
      Report(field, std::string("is missing; using ") + fallbackForMissing);
    return nullptr;
  }
  return &*it;
}

// ReadNumber already keeps to these bounds, so the range check in FloatIn cannot refuse anything
// here.
float DataReader::Float(const std::string& field, float fallback, Need need) {
  return FloatIn(field, fallback, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), need);
}

// Both ends are allowed, and a value outside is replaced, not clamped: between 0 and 1 with
// fallback 0.5, 1 is kept and 1.5 gives 0.5. The fallback itself is not checked against the range.
float DataReader::FloatIn(const std::string& field, float fallback, float min, float max, Need need) {
  const nlohmann::json* v = Find(field, Need::Optional);
  if (v == nullptr) {
    if (need == Need::Required) Report(field, "is missing; " + std::string(fmt::format("using {}", fallback)));
    return fallback;
  }
  double d = 0.0;
  if (!ReadNumber(*v, d)) {
    // A number that ReadNumber refused is of the right kind but too large, so it gets its own
    // message.
    if (v->is_number()) {
      Report(field, fmt::format("{} is beyond any number the game can use; using {}", v->dump(), fallback));
    } else {
      WrongKind(field, "a number", *v, fmt::format("{}", fallback));
    }
    return fallback;
  }
  if (d < min || d > max) {
    Report(field, fmt::format("{} is outside {} … {}; using {}", v->dump(), min, max, fallback));
    return fallback;
  }
  return static_cast<float>(d);
}

int DataReader::Int(const std::string& field, int fallback, Need need) {
  return IntIn(field, fallback, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), need);
}

int DataReader::IntIn(const std::string& field, int fallback, int min, int max, Need need) {
  const nlohmann::json* v = Find(field, Need::Optional);
  if (v == nullptr) {
    if (need == Need::Required) Report(field, "is missing; " + std::string(fmt::format("using {}", fallback)));
    return fallback;
  }
  double d = 0.0;
  // A whole number written as 3.0 is accepted; 3.5 is not.
  if (!ReadNumber(*v, d) || std::floor(d) != d) {
    WrongKind(field, "a whole number", *v, std::to_string(fallback));
    return fallback;
  }
  if (d < min || d > max) {
    Report(field, fmt::format("{} is outside {} … {}; using {}", v->dump(), min, max, fallback));
    return fallback;
  }
  // A double holds every 32-bit int exactly, so the range check above was exact and this cast
  // cannot overflow.
  return static_cast<int>(d);
}

// Only JSON's own true and false count: 1, 0 and "true" are reported as the wrong kind.
bool DataReader::Bool(const std::string& field, bool fallback, Need need) {
  const nlohmann::json* v = Find(field, Need::Optional);
  if (v == nullptr) {
    if (need == Need::Required) Report(field, "is missing; " + std::string(fmt::format("using {}", fallback)));
    return fallback;
  }
  if (!v->is_boolean()) {
    WrongKind(field, "true or false", *v, fallback ? "true" : "false");
    return fallback;
  }
  return v->get<bool>();
}

std::string DataReader::String(const std::string& field, const std::string& fallback, Need need) {
  const nlohmann::json* v = Find(field, Need::Optional);
  if (v == nullptr) {
    if (need == Need::Required) Report(field, "is missing; " + std::string(fmt::format("using \"{}\"", fallback)));
    return fallback;
  }
  if (!v->is_string()) {
    WrongKind(field, "text", *v, "\"" + fallback + "\"");
    return fallback;
  }
  return v->get<std::string>();
}

// The match is exact, letter case included. The fallback is returned without being looked up in
// allowed. Unknown text and a value that is not text share one report, which lists the choices.
std::string DataReader::OneOf(const std::string& field, const std::vector<std::string>& allowed,
                              const std::string& fallback, Need need) {
  const nlohmann::json* v = Find(field, Need::Optional);
  if (v == nullptr) {
    if (need == Need::Required) Report(field, "is missing; " + std::string(fmt::format("using \"{}\"", fallback)));
    return fallback;
  }
  if (v->is_string()) {
    std::string s = v->get<std::string>();  // returned by a move
    for (const std::string& a : allowed) {
      if (a == s) return s;
    }
  }
  std::string list;
  for (const std::string& a : allowed) list += (list.empty() ? "\"" : ", \"") + a + "\"";
  Report(field, fmt::format("expected one of {} but found {}; using \"{}\"", list, Describe(*v), fallback));
  return fallback;
}

Vector2 DataReader::Vec2(const std::string& field, Vector2 fallback, Need need) {
  const nlohmann::json* v = Find(field, Need::Optional);
  if (v == nullptr) {
    if (need == Need::Required) Report(field, "is missing; " + std::string("using " + Show(fallback)));
    return fallback;
  }
  double x = 0, y = 0;
  // The size is tested before the entries are read, and below, contains comes before each lookup:
  // on a const value, [] with an index or key that is not there is undefined behaviour.
  if (v->is_array() && v->size() == 2 && ReadNumber((*v)[0], x) && ReadNumber((*v)[1], y)) {
    return {static_cast<float>(x), static_cast<float>(y)};
  }
  if (v->is_object() && v->contains("x") && v->contains("y") && ReadNumber((*v)["x"], x) && ReadNumber((*v)["y"], y)) {
    return {static_cast<float>(x), static_cast<float>(y)};
  }
  if (HoldsHugeNumber(*v)) {
    Report(field, fmt::format("{} holds a number beyond any the game can use; using {}", Clip(*v), Show(fallback)));
  } else {
    WrongKind(field, "[x, y]", *v, Show(fallback));
  }
  return fallback;
}

Vector2 DataReader::Vec2In(const std::string& field, Vector2 fallback, Vector2 min, Vector2 max, Need need) {
  // A missing field leaves here, or an optional one would go on to have its fallback checked
  // against the range and reported.
  if (!Has(field)) return Vec2(field, fallback, need);
  const int before = Problems();
  const Vector2 v = Vec2(field, fallback, need);
  // A changed count means Vec2 has already reported the field and returned the fallback, which
  // must not be range-checked and reported again.
  if (Problems() != before) return v;
  if (v.x < min.x || v.x > max.x || v.y < min.y || v.y > max.y) {
    Report(field, fmt::format("{} is outside {} … {}; using {}", Show(v), Show(min), Show(max), Show(fallback)));
    return fallback;
  }
  return v;
}

Vector3 DataReader::Vec3(const std::string& field, Vector3 fallback, Need need) {
  const nlohmann::json* v = Find(field, Need::Optional);
  if (v == nullptr) {
    if (need == Need::Required) Report(field, "is missing; " + std::string("using " + Show(fallback)));
    return fallback;
  }
  double x = 0, y = 0, z = 0;
  // z may be left out and is then 0, not the fallback's z: [4, 5] gives (4, 5, 0).
  if (v->is_array() && (v->size() == 2 || v->size() == 3) && ReadNumber((*v)[0], x) && ReadNumber((*v)[1], y) &&
      (v->size() == 2 || ReadNumber((*v)[2], z))) {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
  }
  if (v->is_object() && v->contains("x") && v->contains("y") && ReadNumber((*v)["x"], x) && ReadNumber((*v)["y"], y) &&
      (!v->contains("z") || ReadNumber((*v)["z"], z))) {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
  }
  if (HoldsHugeNumber(*v)) {
    Report(field, fmt::format("{} holds a number beyond any the game can use; using {}", Clip(*v), Show(fallback)));
  } else {
    WrongKind(field, "[x, y, z]", *v, Show(fallback));
  }
  return fallback;
}

// Tries hex text, then a list, then an object with r, g and b. Alpha is 1 when left out, whatever
// the fallback's alpha is. Numbers in a list or object are taken as they stand, with no limit to 0
// … 1.
Color DataReader::Colour(const std::string& field, Color fallback, Need need) {
  const nlohmann::json* v = Find(field, Need::Optional);
  if (v == nullptr) {
    if (need == Need::Required) Report(field, "is missing; " + std::string("using " + Show(fallback)));
    return fallback;
  }
  Color c;
  if (v->is_string() && ParseHexColour(v->get<std::string>(), c)) return c;
  double ch[4] = {0, 0, 0, 1};
  if (v->is_array() && (v->size() == 3 || v->size() == 4)) {
    bool ok = true;
    // Once ok is false the && skips ReadNumber, so the remaining entries are not read.
    for (std::size_t i = 0; i < v->size(); ++i) ok = ok && ReadNumber((*v)[i], ch[i]);
    if (ok)
      return {static_cast<float>(ch[0]), static_cast<float>(ch[1]), static_cast<float>(ch[2]),
              static_cast<float>(ch[3])};
  }
  if (v->is_object()) {
    const char* names[4] = {"r", "g", "b", "a"};
    bool ok = true;
    for (int i = 0; i < 4; ++i) {
      if (v->contains(names[i]))
        ok = ok && ReadNumber((*v)[names[i]], ch[i]);
      else if (i < 3)
        ok = false;
    }
    if (ok)
      return {static_cast<float>(ch[0]), static_cast<float>(ch[1]), static_cast<float>(ch[2]),
              static_cast<float>(ch[3])};
  }
  WrongKind(field, "a colour (\"#RRGGBB\" or [r, g, b, a])", *v, Show(fallback));
  return fallback;
}

// Always returns a reader, an empty one when the field is missing or not an object, so calls can
// be chained. The child points into this reader's document without sharing owned_, so the document
// must outlive it.
DataReader DataReader::Object(const std::string& field, Need need) {
  const nlohmann::json* v = Find(field, need, "an empty one");
  if (v != nullptr && !v->is_object()) {
    WrongKind(field, "an object", *v, "an empty one");
    v = nullptr;
  }
  return DataReader(v != nullptr ? *v : EmptyObject(), file_, FieldName(field) + ".", problems_);
}

std::vector<DataReader> DataReader::Objects(const std::string& field, Need need) {
  std::vector<DataReader> result;
  const nlohmann::json* v = Find(field, need, "an empty one");
  if (v == nullptr) return result;
  if (!v->is_array()) {
    WrongKind(field, "a list", *v, "an empty one");
    return result;
  }
  for (std::size_t i = 0; i < v->size(); ++i) {
    // The index is the place in the file: if entry 0 is skipped, the first reader returned still
    // reports its fields under [1].
    const std::string name = fmt::format("{}[{}]", field, i);
    if (!(*v)[i].is_object()) {
      Report(name, fmt::format("expected an object but found {}; skipped", Describe((*v)[i])));
      continue;
    }
    // As with Object, the child points into this document and adds to the same problem count.
    result.push_back(DataReader((*v)[i], file_, FieldName(name) + ".", problems_));
  }
  return result;
}

// A bad entry is left out and the later ones move up: [1, "a", 3] gives {1, 3}, so positions and
// length may differ from the file's.
std::vector<float> DataReader::Floats(const std::string& field, Need need) {
  std::vector<float> result;
  const nlohmann::json* v = Find(field, need, "an empty one");
  if (v == nullptr) return result;
  if (!v->is_array()) {
    WrongKind(field, "a list of numbers", *v, "an empty one");
    return result;
  }
  for (std::size_t i = 0; i < v->size(); ++i) {
    double d = 0.0;
    if (ReadNumber((*v)[i], d)) {
      result.push_back(static_cast<float>(d));
    } else {
      Report(fmt::format("{}[{}]", field, i),
             fmt::format("expected a number but found {}; skipped", Describe((*v)[i])));
    }
  }
  return result;
}

// Skips bad entries as Floats does; numbers are not turned into text.
std::vector<std::string> DataReader::Strings(const std::string& field, Need need) {
  std::vector<std::string> result;
  const nlohmann::json* v = Find(field, need, "an empty one");
  if (v == nullptr) return result;
  if (!v->is_array()) {
    WrongKind(field, "a list of texts", *v, "an empty one");
    return result;
  }
  for (std::size_t i = 0; i < v->size(); ++i) {
    if ((*v)[i].is_string()) {
      result.push_back((*v)[i].get<std::string>());
    } else {
      Report(fmt::format("{}[{}]", field, i), fmt::format("expected text but found {}; skipped", Describe((*v)[i])));
    }
  }
  return result;
}
