/*
 * Draws a random line-up of enemy templates for a map and keeps a list of waves with a cursor on
 * one of them. Loading fills the pool, ChooseSet takes a subset of it, and GetPrefubsInAction
 * shuffles that subset into the list GetRandomEnemy picks from. The wave methods share
 * currentIndex and currentWave, which adding, stepping and removing move together.
 */
#include "game/battle/RandomisedMapSettings.h"

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "game/foundation/Log.h"

void RandomisedMapSettings::Init() {
  Log::Info("MapSettings тут");
  // Loading comes first: the draw cuts arrayLength to the pool's size and stores it, so an empty
  // pool would leave it at 0.
  LoadFromResourses();
  GetPrefubsInAction();
}

void RandomisedMapSettings::LoadFromResourses() {
  prefubsFromResourses = Resources::LoadAll("Enemies");
  Log::Info("Map Settings Load  from Enemies ");
}

// Walks the pool once from the end and takes each template with the chance of places still open
// over templates still left. A length outside the pool's size is clamped, so the result may be
// shorter than asked.
std::vector<Template> RandomisedMapSettings::ChooseSet(int length) const {
  const int n = static_cast<int>(prefubsFromResourses.size());
  length = std::clamp(length, 0, n);
  std::vector<Template> set(static_cast<std::size_t>(length));
  int open = length;
  for (int i = n - 1; i >= 0 && open > 0; --i) {
    const int k = i + 1;
    // For 2 out of 5 the last template is taken with chance 2/5, the one before it with 1/4 or 2/4
    // depending on that outcome. Once as many places are open as templates are left the chance is
    // 1, so no place stays empty.
    if (Random::Value() <= static_cast<float>(open) / static_cast<float>(k)) {
      // Places are filled from the back because the walk runs backwards, which keeps the loaded
      // order.
      set[static_cast<std::size_t>(open - 1)] = prefubsFromResourses[static_cast<std::size_t>(i)];
      --open;
    }
  }
  return set;
}

void RandomisedMapSettings::GetPrefubsInAction() {
  arrayLength = std::clamp(arrayLength, 0, static_cast<int>(prefubsFromResourses.size()));
  const std::vector<Template> set = ChooseSet(arrayLength);
  prefubsInAction.assign(static_cast<std::size_t>(arrayLength), Template{});
  for (std::size_t pos = 0; pos < prefubsInAction.size(); ++pos) {
    Template pick;
    // Draws again until the pick is not among the places already filled. At most arrayLength - 1
    // of the set's arrayLength entries are used by then, so a free one remains as long as the
    // loaded templates differ from each other.
    do {
      pick = set[static_cast<std::size_t>(Random::Range(0, static_cast<int>(set.size())))];
    } while (std::find(prefubsInAction.begin(), prefubsInAction.begin() + static_cast<std::ptrdiff_t>(pos), pick) !=
             prefubsInAction.begin() + static_cast<std::ptrdiff_t>(pos));
    prefubsInAction[pos] = pick;
  }
  Log::Info("Map Settings Create random array  " + std::to_string(arrayLength) + " Length");
}

Template RandomisedMapSettings::RandomPrefubFromResourses() const {
  if (prefubsFromResourses.empty()) return {};
  return prefubsFromResourses[static_cast<std::size_t>(
      Random::Range(0, static_cast<int>(prefubsFromResourses.size())))];
}

Template RandomisedMapSettings::GetRandomEnemy() const {
  // arrayLength is public and may be changed after the draw, so the smaller of the two bounds the
  // index. With nothing to choose from, an empty template is returned.
  const int n = std::min(arrayLength, static_cast<int>(prefubsInAction.size()));
  if (n <= 0) return {};
  return prefubsInAction[static_cast<std::size_t>(Random::Range(0, n))];
}

// Appends at the end and selects the new wave: in a list of two it gets index 2 and number 3.
void RandomisedMapSettings::AddElement() {
  if (!wawes) wawes = std::make_shared<std::vector<std::shared_ptr<WaveData>>>();
  wawes->push_back(std::make_shared<WaveData>());
  currentWave = wawes->back();
  currentIndex = static_cast<int>(wawes->size()) - 1;
  currentWave->number = static_cast<int>(wawes->size());
}

std::shared_ptr<WaveData> RandomisedMapSettings::GetNext() {
  if (!wawes || wawes->empty()) return nullptr;
  // At the last wave the cursor stays there instead of wrapping round.
  if (currentIndex < static_cast<int>(wawes->size()) - 1) ++currentIndex;
  currentIndex = std::clamp(currentIndex, 0, static_cast<int>(wawes->size()) - 1);
  currentWave = (*wawes)[static_cast<std::size_t>(currentIndex)];
  // Removing a wave shifts the later ones down, so the number is renewed on arrival: after the
  // second of three is removed, the former third is reached at index 1 and becomes number 2.
  if (currentWave) currentWave->number = currentIndex + 1;
  return currentWave;
}

std::shared_ptr<WaveData> RandomisedMapSettings::GetPrev() {
  if (!wawes || wawes->empty()) {
    // Lets go of the wave when the list has run empty; otherwise currentWave would still hold the
    // one just removed.
    currentWave = nullptr;
    return nullptr;
  }
  if (currentIndex > 0) --currentIndex;
  currentIndex = std::clamp(currentIndex, 0, static_cast<int>(wawes->size()) - 1);
  currentWave = (*wawes)[static_cast<std::size_t>(currentIndex)];
  return currentWave;
}

std::shared_ptr<WaveData> RandomisedMapSettings::Get(int index) const {
  if (!wawes || index < 0 || index >= static_cast<int>(wawes->size())) return nullptr;
  return (*wawes)[static_cast<std::size_t>(index)];
}

// Replaces an existing wave and does not append. An index outside the list or a null value is
// reported and changes no entry; with a newly made list any index is outside.
void RandomisedMapSettings::Set(int index, std::shared_ptr<WaveData> value) {
  if (!wawes) wawes = std::make_shared<std::vector<std::shared_ptr<WaveData>>>();
  if (index < 0 || index >= static_cast<int>(wawes->size()) || !value) {
    Console::Error("Вывод за границы массива либо передан нулл");
    return;
  }
  (*wawes)[static_cast<std::size_t>(index)] = std::move(value);
}

void RandomisedMapSettings::RemoveCurrentElement() {
  if (wawes && currentIndex >= 0 && currentIndex < static_cast<int>(wawes->size())) {
    wawes->erase(wawes->begin() + currentIndex);
  }
  // Selects the wave before the removed one: removing index 2 leads to index 1. Removing index 0
  // stays at 0, which now holds the former second wave.
  GetPrev();
}
