/*
 * Moves a pick-up to the player along one curve for x and one for y, read backwards: t falls from
 * 1, the starting place, to 0, the player. OnEnable builds new curves at every activation, and
 * Update shifts their first keys to the player's present position before reading them. Update does
 * not handle arrival; it goes on lowering t for as long as the object is active.
 */
#include "game/battle/Spirit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/DroppingItem.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/battle/Player.h"
#include "game/foundation/Extensions.h"
#include "game/foundation/Refs.h"

void Spirit::Hide() { gameObject()->SetActive(false); }

void Spirit::OnEnable() {
  t = 1.0f;
  ax.ClearKeys();
  ay.ClearKeys();
  // Any alpha from 0 up ends at exactly 1, so a faded pick-up is opaque again for the flight.
  if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->color.a = std::min(1.0f, sprite->color.a + 1.0f);
  ::Player* player = Player::I();
  target = player != nullptr ? player->gameObject() : nullptr;
  GameObject* goal = target.Get();
  // Without a player the curves stay empty, and Update leaves the object where it is.
  if (goal == nullptr) return;
  const Vector3 own = transform()->position();
  const Vector3 p = goal->transform()->position();
  dist = Extensions::GetDistance(own, p);
  ax.AddKey(0.0f, p.x);
  ax.AddKey(1.0f, own.x);
  const std::vector<float>& offsets = Random::Range(0, 8) <= 4 ? valueKeys2 : valueKeys;
  for (std::size_t k = 0; k < timeKeys.size(); ++k) {
    const float tk = timeKeys[k];
    const float offset = k < offsets.size() ? offsets[k] : 0.0f;
    // A point on the straight line from player to start, plus the set's offset and a random shift.
    // With the player at y 1, the start at y 3, tk 0.5 and offset 0.6, the key is 2.6, give or
    // take 0.8. Update overwrites the first key, so its shift does not spoil the landing.
    ay.AddKey(tk, p.y + (own.y - p.y) * std::clamp(tk, 0.0f, 1.0f) + offset + Random::Range(-0.8f, 0.8f));
  }
}

void Spirit::Update() {
  GameObject* goal = target.Get();
  if (goal == nullptr || ax.length() == 0) return;
  const Vector3 p = goal->transform()->position();
  ax.MoveKey(0, Keyframe(0.0f, p.x));
  if (ay.length() > 0) ay.MoveKey(0, Keyframe(0.0f, p.y));
  t -= Time::deltaTime;
  const float y = ay.length() > 0 ? ay.Evaluate(t) : p.y;
  transform()->SetPosition({ax.Evaluate(t), y, 0.0f});
  // Coins spin as they fly.
  const DroppingItem* pickup = GetComponent<DroppingItem>();
  if (pickup != nullptr && !pickup->Item) {
    // Stays between 0.25 and 1, so the coin narrows but never disappears edge-on.
    const float turn = 0.25f + 0.75f * std::fabs(std::cos(t * 14.0f));
    transform()->SetLocalScale({turn, 1.0f, 1.0f});
  }
}
