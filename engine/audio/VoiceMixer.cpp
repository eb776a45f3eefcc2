/*
 * Mixes a fixed pool of voice slots into one mono signal and copies it to every output channel.
 * Start claims a slot and returns an id; the control calls look the slot up again through Find, so
 * an id whose slot was reused has no effect. Render works in blocks: MixBlock resamples and sums
 * the voices, then the limiter and SoftClip shape the sum. Skip moves the same voices through time
 * without mixing. A voice that ends is marked Finished and holds its clip until Reap frees the
 * slot or Start reuses it.
 */
#include "engine/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace {
// Sits below kClipKnee, so a block held at this level passes through SoftClip unchanged.
constexpr float kLimiterThreshold = 0.89f;  // about -1 dBFS
constexpr float kClipKnee = 0.9f;
constexpr float kStopRampFrames = 64.0f;
// Per-block recovery of the limiter: about 80 ms from full reduction back to unity.
const float kLimiterRelease = std::exp(-static_cast<float>(VoiceMixer::kBlockFrames) / (0.08f * 48000.0f));

// The low half of an id is the slot plus one, the high half the generation: slot 0 at generation 3
// gives 0x300000001. A low half of 0 wraps to 0xffffffff here and fails the range check in Find.
std::uint32_t SlotOf(VoiceId id) { return static_cast<std::uint32_t>(id & 0xffffffffu) - 1u; }
std::uint32_t GenerationOf(VoiceId id) { return static_cast<std::uint32_t>(id >> 32); }

float SoftClip(float x) {
  const float a = std::fabs(x);
  if (a <= kClipKnee) return x;
  // The curve meets the straight part at the knee with the same value and slope, then flattens
  // towards 1. For x = 1.0, over is 1, tanh gives about 0.76 and the result is about 0.976.
  const float over = (a - kClipKnee) / (1.0f - kClipKnee);
  const float y = kClipKnee + (1.0f - kClipKnee) * std::tanh(over);
  return x < 0.0f ? -y : y;
}
}  // namespace

VoiceMixer::VoiceMixer(int maxVoices) : voices_(static_cast<std::size_t>(std::max(1, maxVoices))) {}

VoiceMixer::~VoiceMixer() = default;

VoiceMixer::Voice* VoiceMixer::Find(VoiceId id) {
  if (id == 0) return nullptr;
  const std::uint32_t slot = SlotOf(id);
  if (slot >= voices_.size()) return nullptr;
  Voice& v = voices_[slot];
  // The generation rejects ids from an earlier use of the slot. Stopping and Finished voices are
  // still found, so callers that need a sounding voice also test the state.
  if (v.generation != GenerationOf(id) || v.state == State::Free) return nullptr;
  return &v;
}

const VoiceMixer::Voice* VoiceMixer::Find(VoiceId id) const { return const_cast<VoiceMixer*>(this)->Find(id); }

VoiceId VoiceMixer::Start(const VoiceParams& params) {
  if (!params.clip || params.clip->sampleCount() == 0) return 0;
  Voice* chosen = nullptr;
  for (Voice& v : voices_) {
    // A Finished slot can be taken before Reap has run; assigning the new params then drops the
    // old clip and group.
    if (v.state == State::Free || v.state == State::Finished) {
      chosen = &v;
      break;
    }
  }
  if (chosen == nullptr) {
    // Every voice is busy: prefer one that is already fading out, then the oldest.
    for (Voice& v : voices_) {
      // A Stopping voice beats a Playing one; between two in the same state the lower
      // startSequence, the older voice, wins.
      if (chosen == nullptr || (v.state == State::Stopping && chosen->state != State::Stopping) ||
          (v.state == chosen->state && v.startSequence < chosen->startSequence)) {
        chosen = &v;
      }
    }
  }
  Voice& v = *chosen;
  v.params = params;
  v.state = State::Playing;
  ++v.generation;
  // Slots start out at generation 0, so a counter that wraps skips that value.
  if (v.generation == 0) v.generation = 1;
  v.startSequence = ++sequence_;
  // A raw pointer into the clip's data; the shared pointer in v.params keeps the clip owned for as
  // long as the voice uses it.
  v.samples = params.clip->data().data();
  v.length = params.clip->sampleCount();
  v.position = 0.0;
  // Converts the clip's own rate to the output rate: a 24000 Hz clip moves 0.5 samples per output
  // frame at pitch 1.
  v.rate = static_cast<double>(params.clip->frequency()) / kSampleRate;
  v.gain = 0.0f;
  v.fresh = true;
  const auto slot = static_cast<std::uint32_t>(chosen - voices_.data());
  return (static_cast<VoiceId>(v.generation) << 32) | (slot + 1u);
}

void VoiceMixer::Stop(VoiceId id) {
  if (Voice* v = Find(id); v != nullptr && v->state == State::Playing) {
    // A fresh voice has not been heard yet, so there is nothing to fade and it finishes at once.
    v->state = v->fresh ? State::Finished : State::Stopping;
  }
}

void VoiceMixer::StopAll() {
  for (Voice& v : voices_) {
    if (v.state == State::Playing) v.state = v.fresh ? State::Finished : State::Stopping;
  }
}

bool VoiceMixer::IsPlaying(VoiceId id) const {
  const Voice* v = Find(id);
  return v != nullptr && v->state == State::Playing;
}

void VoiceMixer::SetPitch(VoiceId id, float pitch) {
  if (Voice* v = Find(id)) v->params.pitch = pitch;
}
void VoiceMixer::SetVolume(VoiceId id, float volume) {
  if (Voice* v = Find(id)) v->params.volume = volume;
}
void VoiceMixer::SetLoop(VoiceId id, bool loop) {
  if (Voice* v = Find(id)) v->params.loop = loop;
}
void VoiceMixer::SetGroup(VoiceId id, std::shared_ptr<const AudioMixerGroup> group) {
  if (Voice* v = Find(id)) v->params.group = std::move(group);
}

double VoiceMixer::Position(VoiceId id) const {
  const Voice* v = Find(id);
  if (v == nullptr || v->state != State::Playing) return 0.0;
  return v->position / v->params.clip->frequency();
}

int VoiceMixer::PlayingCount() const {
  int n = 0;
  for (const Voice& v : voices_) n += v.state == State::Playing ? 1 : 0;
  return n;
}

void VoiceMixer::Reap() {
  for (Voice& v : voices_) {
    // Rendering just marks voices Finished, which leaves the release of clips and groups to this
    // call. The generation is kept, so old ids still fail to match when the slot is used again.
    if (v.state == State::Finished) {
      v.state = State::Free;
      v.params = VoiceParams{};
      v.samples = nullptr;
    }
  }
}

float VoiceMixer::TargetGain(const Voice& v) const {
  if (v.state == State::Stopping) return 0.0f;
  // A NaN or infinite volume counts as silence and a negative one as 0, which keeps a bad value
  // out of the sum. Volumes above 1 are allowed and left to the limiter.
  float gain = std::isfinite(v.params.volume) ? std::max(0.0f, v.params.volume) : 0.0f;
  if (v.params.group) gain *= v.params.group->EffectiveGain();
  return gain;
}

static double StepOf(double rate, float pitch) {
  // A pitch of zero, below zero or not finite freezes the voice: it stays Playing at the same
  // position. Higher pitches are capped at 16.
  if (!std::isfinite(pitch) || pitch <= 0.0f) return 0.0;
  return rate * std::min(pitch, 16.0f);
}

bool VoiceMixer::Advance(Voice& v, int frames) {
  v.position += StepOf(v.rate, v.params.pitch) * frames;
  if (v.position < v.length) return true;
  if (v.params.loop) {
    // Keeps the overshoot so the loop stays in time, even over several passes: with length 100,
    // position 90 plus 256 gives 346, which becomes 46.
    v.position = std::fmod(v.position, static_cast<double>(v.length));
    return true;
  }
  return false;
}

void VoiceMixer::MixBlock(float* mono, int frames) {
  std::fill(mono, mono + frames, 0.0f);
  for (Voice& v : voices_) {
    if (v.state != State::Playing && v.state != State::Stopping) continue;
    const float target = TargetGain(v);
    // A fresh voice starts at its full target, which keeps the clip's attack; later gain changes
    // ramp across the block.
    float gain = v.fresh ? target : v.gain;
    v.fresh = false;
    // A stop fades over 64 frames, or over the whole block if that is shorter, so it always
    // completes within one block.
    const int rampFrames = v.state == State::Stopping ? std::min(frames, static_cast<int>(kStopRampFrames)) : frames;
    const float gainStep = (target - gain) / static_cast<float>(rampFrames);
    const double step = StepOf(v.rate, v.params.pitch);
    const float* s = v.samples;
    const int length = v.length;
    double pos = v.position;
    bool ended = false;
    int i = 0;
    for (; i < frames; ++i) {
      if (i < rampFrames) gain += gainStep;
      const int index = static_cast<int>(pos);
      // Linear interpolation between neighbours: at position 10.25, with samples 0.4 and 0.8, the
      // value is 0.5. Past the last sample the neighbour is the first one when looping and silence
      // otherwise.
      const float frac = static_cast<float>(pos - index);
      int next = index + 1;
      float b = 0.0f;
      if (next < length) {
        b = s[next];
      } else if (v.params.loop) {
        b = s[0];
      }
      mono[i] += gain * (s[index] + (b - s[index]) * frac);
      pos += step;
      if (pos >= length) {
        if (!v.params.loop) {
          ended = true;
          ++i;
          break;
        }
        pos = std::fmod(pos, static_cast<double>(length));
      }
    }
    v.position = pos;
    v.gain = gain;
    if (ended || (v.state == State::Stopping && i >= rampFrames)) v.state = State::Finished;
  }
}

void VoiceMixer::Render(float* out, int frames, int channels) {
  channels = std::max(1, channels);
  while (frames > 0) {
    // block_ holds kBlockFrames samples, so longer requests are split; 600 frames become 256, 256
    // and 88.
    const int n = std::min(frames, kBlockFrames);
    float* mono = block_.data();
    MixBlock(mono, n);
    // Limiter: the gain drops at once for the whole block to hold its peak at the threshold,
    // and recovers slowly (ramped across each block). The soft clipper is a last guard.
    float peak = 0.0f;
    for (int i = 0; i < n; ++i) peak = std::max(peak, std::fabs(mono[i]));
    const float allowed = peak > kLimiterThreshold ? kLimiterThreshold / peak : 1.0f;
    // Each block closes about 6.5% of the gap to the allowed gain: from 0.5 towards 1.0 the next
    // value is about 0.532. It stays at or below allowed, so the recovery ramp keeps the block's
    // peak under the threshold.
    float next = allowed <= limiterGain_ ? allowed : allowed - (allowed - limiterGain_) * kLimiterRelease;
    if (!std::isfinite(next)) next = 1.0f;
    // Lowering the stored gain first makes step 0, so even the first frames of a loud block get
    // the reduced gain.
    if (next < limiterGain_) limiterGain_ = next;
    const float step = (next - limiterGain_) / static_cast<float>(n);
    float g = limiterGain_;
    for (int i = 0; i < n; ++i) {
      g += step;
      const float y = SoftClip(mono[i] * g);
      for (int c = 0; c < channels; ++c) out[c] = y;
      out += channels;
    }
    limiterGain_ = next;
    frames -= n;
  }
}

void VoiceMixer::Skip(int frames) {
  if (frames <= 0) return;
  for (Voice& v : voices_) {
    if (v.state == State::Stopping) {
      v.state = State::Finished;
    } else if (v.state == State::Playing) {
      // The voice counts as started and sits at its target gain, so a later Render carries on
      // without a ramp from an old value.
      v.fresh = false;
      v.gain = TargetGain(v);
      if (!Advance(v, frames)) v.state = State::Finished;
    }
  }
}
