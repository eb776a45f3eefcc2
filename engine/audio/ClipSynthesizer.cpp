/*
 * Synthesises a mono clip from a JSON description. Build reads the global settings, then makes
 * each layer's raw signal with the generator for its type and runs that layer's filters over it.
 * The layers are then mixed at their start times under their envelopes and gains, followed by
 * echo, offset removal, drive, fade-out and scaling to the requested peak. Field readers share one
 * error string that keeps the first problem, so a generator may run on with fallback values and
 * the failure is still seen afterwards. Noise comes from seeds in the description, which makes a
 * build repeatable.
 */
#include "engine/audio/ClipSynthesizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/io/DataReader.h"

namespace {
using json = nlohmann::json;
constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = ClipSynthesizer::kSampleRate;

// Small deterministic generator of our own, so every platform makes the same noise.
struct Noise {
  std::uint64_t state;
  // A zero state would stay zero under the shifts in Next, so the added constant gives seed 0 a
  // usable start.
  explicit Noise(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  // One xorshift step. Unit drops the low 11 bits because a double holds 53 bits exactly.
  std::uint64_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  // Uniform in [-1, 1).
  double Signed() { return Unit() * 2.0 - 1.0; }
};

// Reads fields of one JSON object, remembering the first problem with its place.
class Reader {
 public:
  // Keeps references to the object and the error string, so both must outlive the reader.
  Reader(const json& object, std::string where, std::string& error)
      : object_(object), where_(std::move(where)), error_(error) {}

  bool Has(const char* key) const { return object_.is_object() && object_.contains(key); }
  const json& At(const char* key) const { return object_.at(key); }
  const std::string& where() const { return where_; }

  // A missing key gives the fallback. A value outside lo to hi is an error rather than being
  // clamped, and the fallback is returned so that the caller can carry on until it checks ok().
  double Num(const char* key, double fallback, double lo, double hi) {
    if (!Has(key)) return fallback;
    const json& v = object_.at(key);
    if (!v.is_number()) return Fail(key, "must be a number", fallback);
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi) {
      return Fail(key, "must lie between " + Text(lo) + " and " + Text(hi), fallback);
    }
    return d;
  }
  std::string Str(const char* key, const std::string& fallback) {
    if (!Has(key)) return fallback;
    const json& v = object_.at(key);
    if (!v.is_string()) {
      Fail(key, "must be a text", 0.0);
      return fallback;
    }
    return v.get<std::string>();
  }
  double Fail(const std::string& key, const std::string& what, double fallback) {
    // Later problems are often consequences of the first, so they do not overwrite it.
    if (error_.empty()) error_ = where_ + ": \"" + key + "\" " + what;
    return fallback;
  }
  // Reflects the shared string, so it is also false after a problem recorded there by other code.
  bool ok() const { return error_.empty(); }

 private:
  // Trims the six decimals of to_string: "0.000500" becomes "0.0005", and "5.000000" becomes "5."
  // and then "5".
  static std::string Text(double d) {
    std::string s = std::to_string(d);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
  const json& object_;
  std::string where_;
  std::string& error_;
};

// A value that moves from `from` to `to` over `time` seconds on a logarithmic scale (equal
// ratios in equal times, the natural shape of a falling pitch), then stays at `to`.
struct Glide {
  double from = 440.0;
  double to = 440.0;
  double time = 0.0;
  // Both ends must be above zero for the ratio to work; the lower limits passed to ReadGlide see
  // to that. From 400 to 100 over 1 s, the value at 0.5 s is 400 * 0.25^0.5 = 200.
  double At(double t) const {
    if (from == to) return from;
    if (time <= 0.0) return to;
    const double u = std::clamp(t / time, 0.0, 1.0);
    return from * std::pow(to / from, u);
  }
};

// A plain number gives a constant value and an object gives a glide. Without "to" the value stays
// at "from"; without "time" the glide takes defaultTime, which callers set to the layer's
// duration.
Glide ReadGlide(Reader& r, const char* key, double fallback, double lo, double hi, double defaultTime) {
  Glide g;
  g.from = g.to = fallback;
  g.time = defaultTime;
  if (!r.Has(key)) return g;
  const json& v = r.At(key);
  if (v.is_number()) {
    g.from = g.to = v.get<double>();
  } else if (v.is_object()) {
    // A separate string collects the nested problem so that it can be wrapped in a message about
    // the outer key.
    std::string error;
    Reader sub(v, r.where() + "." + key, error);
    g.from = sub.Num("from", fallback, lo, hi);
    g.to = sub.Num("to", g.from, lo, hi);
    g.time = sub.Num("time", defaultTime, 0.0, ClipSynthesizer::kMaxSeconds);
    if (!error.empty()) r.Fail(key, "is wrong (" + error + ")", 0.0);
    return g;
  } else {
    r.Fail(key, "must be a number or {\"from\", \"to\", \"time\"}", 0.0);
    return g;
  }
  // Checks the plain number, which did not pass through Num. The negated form also rejects NaN.
  if (!(g.from >= lo && g.from <= hi)) r.Fail(key, "is out of range", 0.0);
  return g;
}

// Linear attack, a hold at full level, then a fall to zero shaped by curve (1 = straight
// line, higher = a faster fall that lingers).
struct Envelope {
  double attack = 0.001;
  double hold = 0.0;
  double decay = 0.1;
  double curve = 2.0;
  double Duration() const { return attack + hold + decay; }
  // With an attack of 0 the first branch is skipped, so nothing is divided by zero. With the
  // default values, t = 0.051 is halfway through the decay and gives 0.5^2 = 0.25.
  double At(double t) const {
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    t -= attack;
    if (t < hold) return 1.0;
    t -= hold;
    if (t >= decay) return 0.0;
    return std::pow(1.0 - t / decay, curve);
  }
};

Envelope ReadEnvelope(Reader& r) {
  Envelope e;
  if (!r.Has("envelope")) return e;
  std::string error;
  Reader sub(r.At("envelope"), r.where() + ".envelope", error);
  if (!r.At("envelope").is_object()) {
    r.Fail("envelope", "must be {\"attack\", \"hold\", \"decay\", \"curve\"}", 0.0);
    return e;
  }
  e.attack = sub.Num("attack", e.attack, 0.0, 5.0);
  e.hold = sub.Num("hold", e.hold, 0.0, 5.0);
  // The minimum above zero keeps the division by decay in At valid.
  e.decay = sub.Num("decay", e.decay, 0.0005, 5.0);
  e.curve = sub.Num("curve", e.curve, 0.1, 16.0);
  if (!error.empty()) r.Fail("envelope", "is wrong (" + error + ")", 0.0);
  return e;
}

// Second-order filter (the usual cookbook forms), coefficients refreshed as the cutoff glides.
struct Biquad {
  enum class Type { Lowpass, Highpass, Bandpass };
  Type type = Type::Lowpass;
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double z1 = 0, z2 = 0;
  // Recomputes the coefficients but leaves z1 and z2 alone, so the cutoff can move in the middle
  // of a signal without restarting the filter. The frequency is held below half the sample rate,
  // where these formulas stop being usable.
  void Set(double freq, double q) {
    freq = std::clamp(freq, 10.0, kRate * 0.45);
    q = std::max(q, 0.05);
    const double w0 = 2.0 * kPi * freq / kRate;
    const double cw = std::cos(w0);
    const double alpha = std::sin(w0) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    switch (type) {
      case Type::Lowpass:
        b0 = (1.0 - cw) / 2.0;
        b1 = 1.0 - cw;
        b2 = b0;
        break;
      case Type::Highpass:
        b0 = (1.0 + cw) / 2.0;
        b1 = -(1.0 + cw);
        b2 = b0;
        break;
      case Type::Bandpass:
        // This form has a gain of 1 at the centre whatever q is, so q changes the width and not
        // the peak level.
        b0 = alpha;
        b1 = 0.0;
        b2 = -alpha;
        break;
    }
    // Dividing by a0 here saves Process a division for each sample.
    b0 /= a0;
    b1 /= a0;
    b2 /= a0;
    a1 = -2.0 * cw / a0;
    a2 = (1.0 - alpha) / a0;
  }
  double Process(double x) {
    const double y = b0 * x + z1;
    // z1 must be updated before z2, because it needs the previous sample's z2.
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// One stage of a sound's filter chain; stages run in the order they are listed.
struct FilterStage {
  Biquad::Type type = Biquad::Type::Lowpass;
  Glide freq;
  // About 1/sqrt(2), the flattest response without a bump at the cutoff.
  double q = 0.707;
};

// On failure f may be partly filled and must not be used. A cutoff glide without its own time
// spans the whole duration.
bool ReadFilter(const json& v, const std::string& where, double duration, FilterStage& f, std::string& error) {
  if (!v.is_object()) {
    error = where + " must be {\"type\", \"freq\", \"q\"}";
    return false;
  }
  std::string inner;
  Reader r(v, where, inner);
  const std::string type = r.Str("type", "lowpass");
  if (type == "lowpass") {
    f.type = Biquad::Type::Lowpass;
  } else if (type == "highpass") {
    f.type = Biquad::Type::Highpass;
  } else if (type == "bandpass") {
    f.type = Biquad::Type::Bandpass;
  } else {
    r.Fail("type", "must be lowpass, highpass or bandpass", 0.0);
  }
  f.freq = ReadGlide(r, "freq", 1000.0, 10.0, 24000.0, duration);
  f.q = r.Num("q", 0.707, 0.05, 50.0);
  if (!inner.empty()) {
    error = inner;
    return false;
  }
  return true;
}

// The single "filter" runs before the entries of "filters", and messages number them together from
// 1. On a bad stage the list is cut short and error is set, so callers must check error after
// applying the result.
std::vector<FilterStage> ReadFilters(Reader& r, double duration, std::string& error) {
  std::vector<FilterStage> filters;
  std::vector<const json*> items;
  if (r.Has("filter")) items.push_back(&r.At("filter"));
  if (r.Has("filters")) {
    if (!r.At("filters").is_array()) {
      r.Fail("filters", "must be a list", 0.0);
      return filters;
    }
    for (const json& f : r.At("filters")) items.push_back(&f);
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    FilterStage f;
    std::string e;
    if (!ReadFilter(*items[i], r.where() + ".filter " + std::to_string(i + 1), duration, f, e)) {
      if (error.empty()) error = e;
      return filters;
    }
    filters.push_back(f);
  }
  return filters;
}

void ApplyFilters(std::vector<double>& signal, const std::vector<FilterStage>& filters) {
  for (const FilterStage& stage : filters) {
    // Each stage starts with empty filter memory and works on the previous stage's output in
    // place.
    Biquad bq;
    bq.type = stage.type;
    for (std::size_t i = 0; i < signal.size(); ++i) {
      // Refreshing every 16 samples saves most of the trigonometry while still following a glide
      // closely. Index 0 sets the coefficients before the first sample is processed.
      if (i % 16 == 0) bq.Set(stage.freq.At(static_cast<double>(i) / kRate), stage.q);
      signal[i] = bq.Process(signal[i]);
    }
  }
}

// A sawtooth with its discontinuity smoothed (poly-BLEP), so low voices do not alias.
double BlepSaw(double phase, double increment) {
  // Expects a phase from 0 to 1 and an increment below 0.5, so that the two corrected zones do not
  // overlap. At the jump both corrections bring the value to 0, halfway between -1 and 1.
  double y = 2.0 * phase - 1.0;
  if (phase < increment) {
    const double t = phase / increment;
    y -= t + t - t * t - 1.0;
  } else if (phase > 1.0 - increment) {
    const double t = (phase - 1.0) / increment;
    y -= t * t + t + t + 1.0;
  }
  return y;
}

// Entry k of freq and entry k of width describe the same formant.
struct Vowel {
  const char* name;
  std::array<double, 4> freq;
  std::array<double, 4> width;
};
// Formant centres and bandwidths (Hz) of an adult voice.
constexpr std::array<Vowel, 8> kVowels = {{
    {"a", {730, 1090, 2440, 3400}, {90, 110, 140, 200}},
    {"o", {570, 840, 2410, 3300}, {80, 100, 140, 200}},
    {"u", {300, 870, 2240, 3200}, {70, 100, 130, 200}},
    {"e", {530, 1840, 2480, 3500}, {80, 120, 150, 200}},
    {"i", {270, 2290, 3010, 3700}, {60, 120, 160, 220}},
    {"ae", {660, 1720, 2410, 3400}, {90, 120, 150, 200}},
    {"uh", {640, 1190, 2390, 3300}, {90, 110, 140, 200}},
    {"er", {490, 1350, 1690, 3300}, {80, 110, 130, 200}},
}};
// Mixing level of each formant, indexed like Vowel::freq; higher ones are weaker.
constexpr std::array<double, 4> kFormantLevels = {1.0, 0.6, 0.3, 0.15};

const Vowel* FindVowel(const std::string& name) {
  for (const Vowel& v : kVowels) {
    if (name == v.name) return &v;
  }
  return nullptr;
}

// The generators size signal from the envelope, so the envelope must be settled first.
struct Layer {
  double start = 0.0;
  double gain = 1.0;
  Envelope envelope;
  std::vector<double> signal;  // before the envelope and gain
};

// Including the index gives layers of one clip different noise: with seed 1, layer 1 gets 1007923
// and layer 2 gets 1015842. Reordering layers therefore changes their sound. Unsigned overflow
// simply wraps.
std::uint64_t LayerSeed(std::uint64_t seed, std::size_t index) { return seed * 1000003ull + index * 7919ull + 1ull; }

// Generates the chosen noise colour and then filters it. An unknown colour is recorded as an error
// and makes the result false at the end.
bool NoiseLayer(Reader& r, Layer& layer, std::uint64_t seed, std::string& error) {
  const std::string colour = r.Str("color", "white");
  if (colour != "white" && colour != "pink" && colour != "brown") r.Fail("color", "must be white, pink or brown", 0.0);
  // The extra sample makes up for the fraction lost in the cast.
  const std::size_t n = static_cast<std::size_t>(layer.envelope.Duration() * kRate) + 1;
  layer.signal.resize(n);
  Noise rng(seed);
  double b0 = 0, b1 = 0, b2 = 0, brown = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double w = rng.Signed();
    if (colour == "pink") {
      // Three leaky sums with different memories add up to an approximation of pink noise, which
      // falls by about 3 dB per octave.
      b0 = 0.99765 * b0 + w * 0.0990460;
      b1 = 0.96300 * b1 + w * 0.2965164;
      b2 = 0.57000 * b2 + w * 1.0526913;
      layer.signal[i] = (b0 + b1 + b2 + w * 0.1848) * 0.25;
    } else if (colour == "brown") {
      // A random walk with a leak: dividing by 1.02 pulls it back, so its size cannot exceed 1
      // before scaling.
      brown = (brown + 0.02 * w) / 1.02;
      layer.signal[i] = brown * 3.5;
    } else {
      layer.signal[i] = w;
    }
  }
  ApplyFilters(layer.signal, ReadFilters(r, layer.envelope.Duration(), error));
  return r.ok() && error.empty();
}

// Runs an oscillator by adding up phase instead of computing it from time, so a gliding or
// wavering frequency causes no jumps in the wave.
bool ToneLayer(Reader& r, Layer& layer, std::string& error) {
  const double duration = layer.envelope.Duration();
  const Glide freq = ReadGlide(r, "freq", 220.0, 1.0, 20000.0, duration);
  const std::string wave = r.Str("wave", "sine");
  if (wave != "sine" && wave != "triangle" && wave != "square" && wave != "saw") {
    r.Fail("wave", "must be sine, triangle, square or saw", 0.0);
  }
  const double vibratoRate = r.Num("vibratoRate", 0.0, 0.0, 100.0);
  const double vibratoDepth = r.Num("vibratoDepth", 0.0, 0.0, 12.0);  // semitones
  const std::size_t n = static_cast<std::size_t>(duration * kRate) + 1;
  layer.signal.resize(n);
  double phase = r.Num("phase", 0.0, 0.0, 1.0);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double f = freq.At(t);
    // Depth is in semitones: 12 swings the pitch between half and double.
    if (vibratoDepth > 0.0) f *= std::pow(2.0, vibratoDepth * std::sin(2.0 * kPi * vibratoRate * t) / 12.0);
    // The cap keeps the tone below half the sample rate and meets BlepSaw's limit on the
    // increment.
    const double inc = std::min(f / kRate, 0.49);
    double y = 0.0;
    if (wave == "sine") {
      y = std::sin(2.0 * kPi * phase);
    } else if (wave == "triangle") {
      y = 1.0 - 4.0 * std::fabs(phase - 0.5);
    } else if (wave == "saw") {
      y = BlepSaw(phase, inc);
    } else {
      // Two saws half a cycle apart cancel their slopes and leave a square of -0.5 and 0.5. At
      // phase 0.25, away from the smoothed edges, this is 0.5 * (-0.5 - 0.5) = -0.5.
      y = 0.5 * (BlepSaw(phase, inc) - BlepSaw(std::fmod(phase + 0.5, 1.0), inc));
    }
    layer.signal[i] = y;
    phase += inc;
    // One subtraction is enough because the increment is below 0.5.
    if (phase >= 1.0) phase -= 1.0;
  }
  ApplyFilters(layer.signal, ReadFilters(r, duration, error));
  return r.ok() && error.empty();
}

// Builds a buzzing source from a saw and breath noise, then passes it through four parallel
// band-pass filters whose centres follow the listed vowels. The fields are checked before any
// samples are made.
bool VoiceLayer(Reader& r, Layer& layer, std::uint64_t seed, std::string& error) {
  const double duration = layer.envelope.Duration();
  const Glide pitch = ReadGlide(r, "pitch", 140.0, 30.0, 1000.0, duration);
  const double breath = r.Num("breath", 0.1, 0.0, 1.0);
  const double jitter = r.Num("jitter", 0.0, 0.0, 0.5);
  const double shift = r.Num("formantShift", 1.0, 0.5, 2.0);
  const double roughRate = r.Num("roughRate", 0.0, 0.0, 200.0);
  const double roughDepth = r.Num("roughDepth", 0.0, 0.0, 1.0);
  const double vibratoRate = r.Num("vibratoRate", 0.0, 0.0, 100.0);
  const double vibratoDepth = r.Num("vibratoDepth", 0.0, 0.0, 12.0);
  std::vector<const Vowel*> vowels;
  if (r.Has("vowels")) {
    const json& v = r.At("vowels");
    std::vector<std::string> names;
    if (v.is_string()) {
      names.push_back(v.get<std::string>());
    } else if (v.is_array()) {
      // An entry that is not a text becomes "?", which is not in the table and so is reported as
      // an unknown vowel.
      for (const json& s : v) names.push_back(s.is_string() ? s.get<std::string>() : std::string("?"));
    }
    for (const std::string& name : names) {
      const Vowel* vowel = FindVowel(name);
      if (vowel == nullptr) {
        r.Fail("vowels", "names an unknown vowel \"" + name + "\" (a, o, u, e, i, ae, uh, er)", 0.0);
        return false;
      }
      vowels.push_back(vowel);
    }
  }
  // Without any listed vowel the voice uses the table's first one, "a".
  if (vowels.empty()) vowels.push_back(&kVowels[0]);
  if (!r.ok()) return false;

  const std::size_t n = static_cast<std::size_t>(duration * kRate) + 1;
  std::vector<double> source(n);
  Noise rng(seed);
  double phase = 0.0;
  double wobble = 0.0;  // the jitter's slow random walk, in fractions of the pitch
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double f = pitch.At(t) * (1.0 + wobble);
    if (vibratoDepth > 0.0) f *= std::pow(2.0, vibratoDepth * std::sin(2.0 * kPi * vibratoRate * t) / 12.0);
    const double inc = std::min(f / kRate, 0.49);
    double y = (1.0 - breath) * BlepSaw(phase, inc) + breath * rng.Signed();
    // Moves the level between 1 - roughDepth and 1: a depth of 0.6 swings it from 0.4 to 1.
    if (roughDepth > 0.0) y *= 1.0 - roughDepth * 0.5 * (1.0 + std::sin(2.0 * kPi * roughRate * t));
    source[i] = y;
    phase += inc;
    if (phase >= 1.0) {
      phase -= 1.0;
      // Changes once per cycle, so the pitch is not disturbed within a period. The factor 0.7
      // draws it back to the centre, and the clamp keeps the frequency above zero.
      if (jitter > 0.0) wobble = std::clamp(wobble * 0.7 + rng.Signed() * jitter, -0.5, 0.5);
    }
  }
  // The vowel's resonances, moving through the listed vowels evenly over the duration.
  layer.signal.assign(n, 0.0);
  // Each formant filters the untouched source and adds its share, so the order of the passes has
  // no effect on the design.
  for (std::size_t k = 0; k < 4; ++k) {
    Biquad bq;
    bq.type = Biquad::Type::Bandpass;
    for (std::size_t i = 0; i < n; ++i) {
      if (i % 16 == 0) {
        // Position in the vowel list. With three vowels, three quarters of the way through gives
        // 1.5: halfway between the second and third.
        const double u =
            vowels.size() == 1 ? 0.0 : static_cast<double>(i) / static_cast<double>(n) * (vowels.size() - 1);
        const std::size_t a = std::min(static_cast<std::size_t>(u), vowels.size() - 1);
        // At the last vowel both indices are the same, which keeps the access inside the list.
        const std::size_t b = std::min(a + 1, vowels.size() - 1);
        const double frac = u - static_cast<double>(a);
        const double fc = (vowels[a]->freq[k] * (1.0 - frac) + vowels[b]->freq[k] * frac) * shift;
        const double bw = vowels[a]->width[k] * (1.0 - frac) + vowels[b]->width[k] * frac;
        // q is the centre divided by the bandwidth. formantShift moves the centres but not the
        // bandwidths, so it changes q too.
        bq.Set(fc, fc / bw);
      }
      layer.signal[i] += kFormantLevels[k] * bq.Process(source[i]);
    }
  }
  ApplyFilters(layer.signal, ReadFilters(r, duration, error));
  return r.ok() && error.empty();
}

// Mixes two decaying sine partials with high-passed noise.
bool ClickLayer(Reader& r, Layer& layer, std::uint64_t seed, std::string& error) {
  const double freq = r.Num("freq", 2500.0, 20.0, 20000.0);
  const double decay = r.Num("decay", 0.004, 0.0002, 1.0);
  const double noise = r.Num("noise", 0.4, 0.0, 1.0);
  const double ratio = r.Num("partial", 2.76, 1.0, 10.0);
  if (!r.ok()) return false;
  // A click carries its own exponential fall; the envelope only shapes the first instant.
  layer.envelope.attack = 0.0002;
  // After eight decay times the level is e^-8, about 0.0003, so the end is not heard as a cut.
  // These values replace any envelope in the description.
  layer.envelope.hold = decay * 8.0;
  layer.envelope.decay = 0.0005;
  const std::size_t n = static_cast<std::size_t>(layer.envelope.Duration() * kRate) + 1;
  layer.signal.resize(n);
  Noise rng(seed);
  Biquad hp;
  hp.type = Biquad::Type::Highpass;
  hp.Set(freq * 0.5, 0.707);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The peaks can add up to 1.5, which the factor 0.67 below brings back to about 1.
    const double ring = std::sin(2.0 * kPi * freq * t) + 0.5 * std::sin(2.0 * kPi * freq * ratio * t);
    // Together with the shared fall on the next line, the noise decays as exp(-3t / decay), three
    // times as fast as the ring.
    const double grit = hp.Process(rng.Signed()) * std::exp(-t / (decay * 0.5));
    layer.signal[i] = ((1.0 - noise) * ring * 0.67 + noise * grit) * std::exp(-t / decay);
  }
  ApplyFilters(layer.signal, ReadFilters(r, layer.envelope.Duration(), error));
  return r.ok() && error.empty();
}

// Produces random bursts of noise, each starting at a random level and fading exponentially.
bool CrackleLayer(Reader& r, Layer& layer, std::uint64_t seed, std::string& error) {
  const double density = r.Num("density", 40.0, 0.0, 5000.0);  // pops a second
  const double popDecay = r.Num("popDecay", 0.002, 0.0001, 0.1);
  if (!r.ok()) return false;
  const std::size_t n = static_cast<std::size_t>(layer.envelope.Duration() * kRate) + 1;
  layer.signal.resize(n);
  Noise rng(seed);
  // Factor per sample that lowers a pop to 1/e of its level after popDecay seconds.
  const double fall = std::exp(-1.0 / (popDecay * kRate));
  double level = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    // A chance of density / kRate for each sample averages density pops a second. Taking the
    // maximum stops a quiet pop from cutting off a louder one that is still fading.
    if (rng.Unit() < density / kRate) level = std::max(level, 0.3 + 0.7 * rng.Unit());
    layer.signal[i] = level * rng.Signed();
    level *= fall;
  }
  ApplyFilters(layer.signal, ReadFilters(r, layer.envelope.Duration(), error));
  return r.ok() && error.empty();
}

// A feedback delay with a darkening repeat: the room around a rifle shot.
void ApplyEcho(std::vector<double>& mix, double delaySeconds, double feedback, double lowpass) {
  const auto d = static_cast<std::size_t>(delaySeconds * kRate);
  // A delay shorter than one sample would read the sample being written, so it counts as no echo.
  if (d == 0 || feedback <= 0.0) return;
  Biquad lp;
  lp.type = Biquad::Type::Lowpass;
  lp.Set(lowpass, 0.707);
  // Going forward, mix[i - d] already holds earlier echoes, which makes them repeat: feedback 0.3
  // gives 0.3, 0.09, 0.027, before the low-pass takes its share. The buffer does not grow, so
  // repeats past its end are lost.
  for (std::size_t i = d; i < mix.size(); ++i) mix[i] += feedback * lp.Process(mix[i - d]);
}
}  // namespace

std::shared_ptr<AudioClip> ClipSynthesizer::Build(std::string_view jsonText, const std::string& name,
                                                  std::string& error) {
  // The readers treat any text in error as a failure, so an old message would make every check
  // fail.
  error.clear();
  json doc;
  std::string reason;
  if (!DataReader::Parse(std::string(jsonText), name, doc, reason) || !doc.is_object()) {
    error = "not a JSON object";
    return nullptr;
  }
  Reader top(doc, "clip", error);
  const double peakDb = top.Num("peakDb", -3.0, -60.0, 0.0);
  const auto seed = static_cast<std::uint64_t>(top.Num("seed", 1.0, 0.0, 1e9));
  const double drive = top.Num("drive", 0.0, 0.0, 20.0);
  const double fadeOut = top.Num("fadeOut", 0.01, 0.0, 1.0);
  const double fixedLength = top.Num("length", 0.0, 0.0, kMaxSeconds);
  if (!top.ok()) return nullptr;
  if (!doc.contains("layers") || !doc["layers"].is_array() || doc["layers"].empty()) {
    error = "clip: \"layers\" must be a non-empty list";
    return nullptr;
  }
  // Checked before any layer is generated, which bounds the work and memory.
  if (doc["layers"].size() > kMaxLayers) {
    error = "clip: at most " + std::to_string(kMaxLayers) + " layers, not " + std::to_string(doc["layers"].size());
    return nullptr;
  }

  std::vector<Layer> layers;
  std::size_t index = 0;
  for (const json& item : doc["layers"]) {
    ++index;
    const std::string where = "layer " + std::to_string(index);
    if (!item.is_object()) {
      error = where + " must be an object";
      return nullptr;
    }
    Reader r(item, where, error);
    Layer layer;
    const std::string type = r.Str("type", "");
    layer.start = r.Num("start", 0.0, 0.0, kMaxSeconds);
    // Decibels to a linear factor: -20 dB gives 0.1.
    layer.gain = std::pow(10.0, r.Num("gainDb", 0.0, -60.0, 24.0) / 20.0);
    layer.envelope = ReadEnvelope(r);
    // Stops before the generators use the envelope to size their buffers.
    if (!r.ok()) return nullptr;
    if (layer.start + layer.envelope.Duration() > kMaxSeconds) {
      error = where + " ends after " + std::to_string(static_cast<int>(kMaxSeconds)) + " s";
      return nullptr;
    }
    const std::uint64_t layerSeed = LayerSeed(seed, index);
    bool ok = false;
    if (type == "noise") {
      ok = NoiseLayer(r, layer, layerSeed, error);
    } else if (type == "tone") {
      ok = ToneLayer(r, layer, error);
    } else if (type == "voice") {
      ok = VoiceLayer(r, layer, layerSeed, error);
    } else if (type == "click") {
      ok = ClickLayer(r, layer, layerSeed, error);
    } else if (type == "crackle") {
      ok = CrackleLayer(r, layer, layerSeed, error);
    } else {
      r.Fail("type", "must be noise, tone, voice, click or crackle", 0.0);
    }
    if (!ok) {
      if (error.empty()) error = where + " could not be made";
      return nullptr;
    }
    layers.push_back(std::move(layer));
  }

  double end = 0.0;
  // Uses the real signal lengths, since a generator may have replaced the envelope that was read.
  for (const Layer& l : layers) end = std::max(end, l.start + static_cast<double>(l.signal.size()) / kRate);
  // A length of 0 or none fits the clip to its last layer. Otherwise the clip is padded with
  // silence or cut to the given length.
  const double seconds = fixedLength > 0.0 ? fixedLength : end;
  const auto total = static_cast<std::size_t>(std::ceil(seconds * kRate));
  std::vector<double> mix(total, 0.0);
  for (const Layer& l : layers) {
    const auto offset = static_cast<std::size_t>(std::llround(l.start * kRate));
    // The second condition drops the part of a layer that lies beyond a fixed length.
    for (std::size_t i = 0; i < l.signal.size() && offset + i < total; ++i) {
      // The envelope is applied after the layer's filters, so it also fades their ringing.
      mix[offset + i] += l.gain * l.envelope.At(static_cast<double>(i) / kRate) * l.signal[i];
    }
  }

  if (doc.contains("echo")) {
    Reader echo(doc["echo"], "clip.echo", error);
    const double delay = echo.Num("delay", 0.06, 0.001, 1.0);
    const double feedback = echo.Num("feedback", 0.3, 0.0, 0.95);
    const double lowpass = echo.Num("lowpass", 3000.0, 50.0, 20000.0);
    if (!echo.ok()) return nullptr;
    ApplyEcho(mix, delay, feedback, lowpass);
  }

  // Remove any offset (a lopsided wave would click when it starts and stops).
  double x1 = 0.0, y1 = 0.0;
  for (double& s : mix) {
    // A one-pole high-pass: a change passes through, while a constant level shrinks by 0.9985 with
    // each sample.
    const double y = s - x1 + 0.9985 * y1;
    x1 = s;
    y1 = y;
    s = y;
  }
  double peak = 0.0;
  for (double s : mix) {
    // An explicit test is needed because std::max(peak, NaN) would keep peak and hide the bad
    // sample.
    if (!std::isfinite(s)) {
      error = "clip: the layers make invalid samples";
      return nullptr;
    }
    peak = std::max(peak, std::fabs(s));
  }
  if (drive > 0.0 && peak > 0.0) {
    const double norm = std::tanh(drive);
    // Dividing by peak makes drive act alike on quiet and loud mixes, and norm returns the peak to
    // 1. With drive 2, a sample at half the peak becomes tanh(1) / tanh(2), about 0.79.
    for (double& s : mix) s = std::tanh(drive * s / peak) / norm;
  }
  // Limiting the fade to the clip's length keeps the index below from running under zero.
  const auto fade = std::min(total, static_cast<std::size_t>(fadeOut * kRate));
  // Works backwards from the last sample, which becomes 0. With a fade of 480 samples, i = 240 is
  // halved.
  for (std::size_t i = 0; i < fade; ++i) mix[total - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);

  // Measured again because drive and fade-out have changed the levels.
  peak = 0.0;
  for (double s : mix) peak = std::max(peak, std::fabs(s));
  // A peakDb of -20 scales the largest sample to 0.1. A silent mix gets scale 0 instead of a
  // division by zero.
  const double scale = peak > 0.0 ? std::pow(10.0, peakDb / 20.0) / peak : 0.0;
  std::vector<float> samples(total);
  for (std::size_t i = 0; i < total; ++i) samples[i] = static_cast<float>(mix[i] * scale);
  return std::make_shared<AudioClip>(name, std::move(samples), kSampleRate);
}
