/*
 * Turns tracer settings into short-lived strips drawn along a shot. LoadData or Load fills
 * _settings, Rebuild copies the usable ones into _settDic by kind, and CreateWeaponTracer reads
 * that map alone, so a change to _settings shows only after another Rebuild. Once made, a strip is
 * run by its TracerFrames, which steps through the sheet and destroys the object without the
 * tracer's help.
 */
#include "game/battle/WeaponTracer.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Console.h"
#include "engine/core/Time.h"
#include "engine/io/DataReader.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/render/TexturedStrip.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"

namespace {
constexpr float kRad2Deg = 57.29577951308232f;
// Drawn when a setting has no sprite sheet: the tracer's core colour.
constexpr Color kFlat = Color::FromHex(0xfff3b0);
}  // namespace

void WeaponTracer::OnCreate() {
  if (!I.IsAlive()) {
    I = this;
  } else {
    Console::Error("Больше одного синглтна нельзя");
  }
  created_ = true;
  Rebuild();
}

WeaponTracer* WeaponTracer::Create(GameObject* effects, const std::string& dataPath) {
  auto* tracer = GameObject::Create("WeaponTracer")->AddComponent<WeaponTracer>();
  tracer->effectparent = effects;
  // If AddComponent has already run OnCreate, its Rebuild saw no settings, so created_ asks for a
  // second one after this load.
  tracer->LoadData(dataPath);
  // Made while a scene is built, it reads its settings when the scene is complete.
  if (tracer->created_) tracer->Rebuild();
  return tracer;
}

void WeaponTracer::OnDestroy() {
  // A second tracer did not take I, so its end must not clear the first one's.
  if (I.Get() == this) I = Ref<WeaponTracer>();
}

void WeaponTracer::Rebuild() {
  _settDic.clear();
  for (const TraceSetting& s : _settings) {
    const std::string fault = s.Fault();
    if (!fault.empty()) {
      Console::Warning("WeaponTracer: the " + EnumName(s.Type) + " setting is refused: " + fault);
      continue;
    }
    if (!_settDic.emplace(s.Type, s).second) {
      Console::Warning("WeaponTracer: a second " + EnumName(s.Type) + " setting is ignored; the first one stands");
      continue;
    }
    if (!s.wtmat)
      Console::Warning("WeaponTracer: the " + EnumName(s.Type) + " setting has no sprite sheet; drawn flat");
  }
}

void WeaponTracer::CreateWeaponTracer(Vector3 from, Vector3 to, TraceType type) {
  const auto found = _settDic.find(type);
  if (found == _settDic.end()) {
    // The insert succeeds only for a kind not yet in warned_, so a missing setting is not reported
    // again with every shot.
    if (warned_.insert(type).second) {
      Console::Warning("WeaponTracer: no setting for the tracer kind " + EnumName(type) +
                       "; its tracers are not drawn");
    }
    return;
  }
  const TraceSetting& s = found->second;
  const Vector3 delta = to - from;
  const float d = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
  // A shot of almost no length gets a zero direction, which avoids dividing by zero.
  const Vector3 dir = d > 0.00001f ? delta * (1.0f / d) : Vector3{};
  const float angle = std::atan2(dir.y, dir.x) * kRad2Deg;

  GameObject* parent = effectparent.Get();
  GameObject* o = GameObject::Create("Tracer", parent);
  // With the default 0.5, a shot from x 0 to x 6 has its strip centred on x 3.
  o->transform()->SetPosition(from + dir * (d * s.spwnTrPnMultipler));
  o->transform()->SetLocalScale({s.MeshScaleMultipler, s.MeshScaleMultipler, 0.0f});
  // The strip's length runs along its own y axis, so a shot to the right, at 0 degrees, needs a
  // turn of -90.
  o->transform()->SetRotation(angle - 90.0f);
  auto* strip = o->AddComponent<TexturedStrip>();
  strip->texture = s.wtmat;
  if (!s.wtmat) strip->color = kFlat;
  strip->width = s.MeshWidthMultplr;
  strip->length = d;
  // With the defaults a shot 6 long shows 6 / 8 = 0.75 of a repeat along its length.
  strip->textureScale = {s.X_textureScaleMultipler, d / s.Y_textureScaleMultipler};
  strip->sortingOrder = kSortingOrder;
  strip->textureRect = {0.0f, 0.0f, static_cast<float>(s.WorldMeshWidth), static_cast<float>(s.WorldMeshHeight)};
  auto* frames = o->AddComponent<TracerFrames>();
  frames->strip = strip;
  frames->frameRate = s.FraneRate;
  frames->timer = s.FraneRate;
  frames->lifeFrames = s.LifeFrames;
  frames->frameWidth = s.WorldMeshWidth;
  frames->frameHeight = s.WorldMeshHeight;
}

void WeaponTracer::SetDefault() {
  for (TraceSetting& s : _settings) s.SetDefault();
}

std::string WeaponTracer::Save() const {
  std::string text;
  for (const TraceSetting& s : _settings) text += s.ToString() + "\n";
  return text;
}

// The accepted rows replace the whole list, so a text without one leaves it empty. LoadData relies
// on this to tell that a row was refused.
void WeaponTracer::Load(std::string_view data) {
  std::vector<TraceSetting> read;
  int row = 0;
  for (const auto& cells : TraceSetting::Rows(data)) {
    ++row;
    if (cells.size() < static_cast<std::size_t>(TraceSetting::kCells)) {
      Console::Warning("WeaponTracer: tracer row " + std::to_string(row) + " has " + std::to_string(cells.size()) +
                       " cells of " + std::to_string(TraceSetting::kCells) + "; it is left out");
      continue;
    }
    TraceSetting s(cells);
    const std::string fault = s.Fault();
    if (!fault.empty()) {
      Console::Warning("WeaponTracer: tracer row " + std::to_string(row) + " is refused: " + fault);
      continue;
    }
    read.push_back(s);
  }
  _settings = std::move(read);
}

void WeaponTracer::LoadData(const std::string& dataPath) {
  const nlohmann::json& json = Resources::LoadJson(dataPath);
  if (!json.is_object()) return;  // reported by the store; no setting, so no tracer is drawn
  DataReader data(json, Resources::AssetPath(dataPath + ".json"));
  // Each row is read on its own, so a refused one takes no other row's texture.
  std::vector<TraceSetting> all;
  for (DataReader entry : data.Objects("settings")) {
    // Overwrites _settings with this row's result alone; the accepted settings gather in all until
    // the loop ends.
    Load(entry.String("row", ""));
    if (_settings.empty()) continue;
    const std::string path = entry.String("texture", "");
    // Art that cannot be loaded leaves the tracer flat rather than a grey box (reported by the loader).
    if (!path.empty()) {
      auto sheet = Sprite::Load(path);
      if (!sheet->isFallback()) _settings.front().wtmat = std::move(sheet);
    }
    all.push_back(_settings.front());
  }
  _settings = std::move(all);
}

void TracerFrames::Update() {
  timer -= Time::deltaTime;
  if (timer >= 0.0f) return;
  ++frame;
  // Adding the rate keeps the time overshot, so a long frame is made up over the next updates, one
  // step in each.
  timer += frameRate;
  // With 4 frames of width 16 the window's x goes 0, 16, 32, 48, and the fourth step destroys the
  // object before x could reach 64.
  if (frame >= lifeFrames) {
    Destroy(gameObject());
    return;
  }
  if (TexturedStrip* s = strip.Get()) {
    s->textureRect.x = static_cast<float>(frame * frameWidth);
  }
}
