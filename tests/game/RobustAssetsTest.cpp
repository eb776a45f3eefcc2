/*
 * Damages one asset file at a time and checks that the game still runs and that its log names the
 * file. The single test works on a private copy of the assets folder and walks a table whose rows
 * hold a file, its bad contents and a function that drives a scene using it. For a row it writes
 * the damage, starts a new headless game with the log captured, runs the function, searches the
 * log and puts the old contents back. The copy must be in place before the first game starts, and
 * the restore must come before the next row, since several rows damage the same file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/ads/Ads.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/core/Console.h"
#include "engine/loc/Localization.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/AdManager.h"
#include "game/battle/WeaponTracer.h"
#include "game/demos/PhysicsDemoScene.h"
#include "game/demos/RenderDemoScene.h"
#include "game/demos/SoundBoardScene.h"
#include "game/demos/UIGalleryScene.h"
#include "game/foundation/GameAssets.h"
#include "game/foundation/Sound.h"
#include "game/foundation/SoundManager.h"
#include "game/items/EnumExtentions.h"
#include "game/items/ItemFabrica.h"
#include "game/items/ItemTemplates.h"
#include "game/kinds/ItemType.h"
#include "game/showcase/MenuShowcase.h"
#include "game/showcase/RaglingFigure.h"
#include "tests/engine/anim/AnimTestFigure.h"
#include "tests/support/HeadlessGame.h"

namespace fs = std::filesystem;

namespace {

// Points every loader at a copy of the real assets for the test's life. Each game started
// meanwhile begins with every cache empty (the process reset), so it reads the copy.
class DamagedAssets {
 public:
  // The real folder is looked up before HOLDVANE_ASSETS is changed, because afterwards the lookup
  // would lead to the copy itself. The process id in the folder name keeps test programs that run
  // at the same time from damaging each other's files.
  DamagedAssets() {
    const char* env = std::getenv("HOLDVANE_ASSETS");
    // The text is copied at once because setenv below may invalidate the pointer that getenv
    // returned. An unset and an empty variable both become an empty string here, and the
    // destructor turns both back into an unset one.
    previous_ = env != nullptr ? env : "";
    const fs::path real = Resources::AssetsFolder();
    root_ = fs::temp_directory_path() / ("holdvane-damaged-assets-" + std::to_string(::getpid()));
    // A process id can come round again, and a folder left under the same name would make the copy
    // throw on the first file that already exists.
    fs::remove_all(root_);
    fs::copy(real, root_, fs::copy_options::recursive);
    setenv("HOLDVANE_ASSETS", root_.string().c_str(), 1);
  }
  // Puts the environment back before the copy is deleted, so the variable does not point at a
  // folder that is gone.
  ~DamagedAssets() {
    if (previous_.empty())
      unsetenv("HOLDVANE_ASSETS");
    else
      setenv("HOLDVANE_ASSETS", previous_.c_str(), 1);
    // The error_code overload reports failure without throwing. An exception leaving a destructor
    // would end the whole test program.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  // Replaces the file with the text; a null text deletes it. Returns the old contents.
  std::string Damage(const std::string& file, const char* text) {
    // A file that cannot be opened yields an empty string, the same as a file that is really
    // empty. The binary mode here and in Restore keeps the contents byte for byte.
    const fs::path path = root_ / file;
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator make this a variable; without them the line
    // would declare a function.
    std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text == nullptr) {
      fs::remove(path);
    } else {
      // The stream is a temporary that closes at the end of the statement, so the text is on disk
      // before a game can read it. An empty text leaves an empty file, which is a different case
      // from a deleted one.
      std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    return old;
  }
  // Also brings back a deleted file. Damage removes only the file and never its folder, so the
  // path can still be opened for writing.
  void Restore(const std::string& file, const std::string& old) {
    std::ofstream(root_ / file, std::ios::binary | std::ios::trunc) << old;
  }

 private:
  fs::path root_;
  std::string previous_;
};

// Walks the whole ItemType enumeration instead of one item, so the same function serves the rows
// for weapons, for ammunition and for the shared GameAssets settings. GameAssets is loaded with
// the scene, ahead of the items and sprites.
void UseItems(HeadlessGame& game) {
  game.LoadScene("Items", [] { GameObject::Create("Assets")->AddComponent<GameAssets>()->Load(); });
  for (const auto& [type, name] : EnumTraits<ItemType>::entries) {
    // A type whose template comes back null is passed over after the attempt to load it, so one
    // lost file does not stop the walk over the others.
    if (type == ItemType::None || ItemTemplates::Load(type) == nullptr) continue;
    for (ItemQuality quality : {ItemQuality::common, ItemQuality::mythical}) {
      // A null item is accepted. A real one is written to, which shows that the pointer leads to a
      // usable object.
      if (auto item = ItemFabrica::CreateItem(type, quality, 30)) item->ID = 1;
    }
    EnumExtentions::GetSprite(type);
  }
  game.StepFrames(3);
}

// Asks for all entries of Sound, so a row can damage the sound list, the mixer or a single sound
// without saying which sound to play. The frames afterwards let the started sounds run.
void UseSounds(HeadlessGame& game) {
  game.LoadScene(SoundBoardScene::kName, SoundBoardScene::Build);
  for (const auto& [sound, name] : EnumTraits<Sound>::entries) SoundManager::PlaySound(sound, 1.0f, true);
  game.StepFrames(10);
}

// The figure is made after the empty scene is loaded, so it belongs to that scene and not to the
// one before. Speed and the Attack trigger are set before the frames are stepped, so the
// controller has both inputs to act on from the first of them.
void UseAnimations(HeadlessGame& game) {
  game.LoadScene("Anim", [] {});
  GameObject* figure = MakeStickFigure();
  auto* animator = figure->AddComponent<Animator>(AnimationLibrary::LoadController("StickEnemy"));
  animator->SetFloat("Speed", 1.0f);
  animator->SetTrigger("Attack");
  game.StepFrames(20);
  // The pose is tried last because the animator has had its 20 frames by then. A null pose is
  // skipped, and the two frames after it run on whatever state the figure is in.
  if (auto pose = AnimationLibrary::LoadPose("StickFigure/Stand")) pose->ApplyTo(figure);
  game.StepFrames(2);
}

// Selects both languages and asks for a text in each, so damage to either one's table is met in
// the same run. English comes last and is therefore the locale last asked for when the gallery is
// built.
void UseLocalisation(HeadlessGame& game) {
  Localization::InitializationOperation();
  for (const char* code : {"ru", "en"}) {
    Localization::SelectLocale(code);
    Localization::FindText("UI", "Settings");
    Localization::GetStringAsync("Global", "GameName");
  }
  game.LoadScene(UIGalleryScene::kName, UIGalleryScene::Build);
  game.StepFrames(5);
}

void UsePhysics(HeadlessGame& game) {
  game.LoadScene(PhysicsDemoScene::kName, PhysicsDemoScene::Build);
  game.StepSeconds(2.0);
}

// The settings are requested directly, with the result dropped, before the manager exists. The two
// seconds then give its requests time to be answered.
void UseAds(HeadlessGame& game) {
  Ads::Settings();
  game.LoadScene("Ads", [] { GameObject::Create("Ads")->AddComponent<AdManager>(); });
  game.StepSeconds(2.0);
}

// Draws the three sprites itself after the scene has run, so the outcome does not depend on what
// the scene happens to show. Sprite::Load has to return an object even for a deleted file, because
// its result is used without a null check.
void UseArt(HeadlessGame& game) {
  game.LoadScene(RenderDemoScene::kName, RenderDemoScene::Build);
  game.StepFrames(5);
  for (const char* art : {"Art/Effects/Tracer.svg", "Art/Effects/SoftDot.svg", "Art/Weapons/Pistol.svg"}) {
    auto sprite = Sprite::Load(art);
    // The cap keeps the huge drawing affordable. At four bytes a pixel, 100000 by 100000 would
    // need 40 GB, while 4096 by 4096 needs 64 MiB.
    int w = std::min(sprite->nativePixelWidth(), 4096);
    int h = std::min(sprite->nativePixelHeight(), 4096);
    std::vector<std::uint8_t> rgba;
    std::string error;
    // The path in this warning contains the file name, so a drawing that loads but cannot be
    // rasterized is also found by the test's search.
    if (!sprite->Rasterize(w, h, rgba, error)) Console::Warning("Sprite " + std::string(art) + ": " + error);
  }
}

// Fires Shoot, Ricochet and Shoot again, so both settings rows are used and one of them a second
// time. The instance is fetched anew for each shot, and a missing one is skipped.
void UseTracers(HeadlessGame& game) {
  game.LoadScene("Tracers", [] { WeaponTracer::Create(GameObject::Create("Effects")); });
  for (TraceType type : {TraceType::Shoot, TraceType::Ricochet, TraceType::Shoot}) {
    if (WeaponTracer* tracer = WeaponTracer::I.Get()) tracer->CreateWeaponTracer({-2, 0, 0}, {2, 0.5f, 0}, type);
  }
  game.StepFrames(10);
}

// The menu's showcase on its own stage, and the walking figure: shots, dummies, ragdolls.
void UseShowcase(HeadlessGame& game) {
  // The tagged camera is created before the showcase is built, so a main camera is already there
  // when the showcase sets itself up.
  game.LoadScene("Menu", [] {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    MenuShowcase::Build();
    RaglingFigure::Spawn({0.0f, -1.0f, 0.0f});
  });
  game.StepSeconds(8.0);
}

// Rows do not depend on one another: the file is whole again before the next row, so the same path
// may appear many times with different damage.
struct DamageCase {
  const char* file;  // below the assets folder
  const char* text;  // nullptr: the file is deleted
  // Must lead to the code that loads the file. Otherwise no log line would name it and the row
  // would fail.
  void (*use)(HeadlessGame&);
};

// Begins as a believable object and breaks off at the repeated commas and the wrong bracket, so a
// parser has accepted some members before it fails.
constexpr const char* kNotJson = "{\"class\": \"WeaponData\", \"DamageMin\": 4,,, ]";

// The rows move from missing, empty and unparsable files to valid JSON with the wrong shape: an
// array for an object, text for a number, a number for a list. Others hold values at the edge of a
// type. 2147483647 is the largest 32-bit int, so adding one overflows, and 1e300 is a valid double
// that fits neither a float, whose limit is about 3.4e38, nor an int. Some paths climb out of the
// assets folder with "..", and the layer table gives the name Ground to both 8 and 14.
const DamageCase kCases[] = {
    {"Items/Pistol.json", nullptr, UseItems},
    {"Items/Rifle.json", "", UseItems},
    {"Items/StandartAmmo.json", kNotJson, UseItems},
    {"Items/Revolver.json", "[1, 2, 3]", UseItems},
    {"Items/Butcher.json", R"({"class": 5})", UseItems},
    {"Items/Saboteur.json",
     R"({"class": "WeaponData", "DamageMin": 2147483647, "DamageMax": 2147483647, "BolletCount": 2147483647,
         "shotReload": 1e-30, "WeaponReload": 3e38, "CritChance": 1, "CritDamage": 1000, "LevelModifer": 1000})",
     UseItems},
    {"Items/Pistol.json",
     R"({"class": "WeaponData", "DamageMin": "lots", "BolletCount": [12], "Gun": {"grip": "here"}})", UseItems},
    {"Items/Rifle.json",
     R"({"class": "WeaponData", "DamageMin": 1e300, "DamageMax": 1e308, "BolletCount": 2147483647,
         "shotReload": 1e-300, "WeaponReload": 1e300, "CritChance": 1e300, "CritDamage": -1e300,
         "LevelModifer": 1e300, "FeaturesData": [{"Type": 99999}]})",
     UseItems},
    {"Items/Eagle.json",
     R"({"class": "WeaponData", "DamageMin": -50, "DamageMax": -10, "BolletCount": -3, "shotReload": -1})", UseItems},
    {"Items/MK1.json",
     R"({"class": "WeaponData", "DamageMin": 1, "DamageMax": 2, "BolletCount": 3, "shotReload": 0.3,
         "Gun": {"art": "../../../../etc/hostname", "length": 0.3}})",
     UseItems},
    {"Items/Crusher.json",
     R"({"class": "WeaponData", "DamageMin": 1, "DamageMax": 2, "BolletCount": 3, "shotReload": 0.3,
         "Gun": {"art": "Art/Weapons/Crusher.svg", "length": 1e30}})",
     UseItems},
    {"Items/ExpansiveAmmo.json",
     R"({"class": "AmmoData", "Count": -2147483648, "DamageBonus": 1e300, "CritChanceBonus": -1e300})", UseItems},
    {"Settings/GameAssets.json", kNotJson, UseItems},
    {"Settings/GameAssets.json",
     R"({"common": 5, "rare": "#zzzzzz", "weapon1": 7, "weapon2": "Nothing", "bloodSpray": ["x"]})", UseItems},
    {"Audio/SoundAssets.json", nullptr, UseSounds},
    {"Audio/SoundAssets.json", kNotJson, UseSounds},
    {"Audio/SoundAssets.json",
     R"({"mixer": 5, "sounds": [{"Sound": 7, "Volume": "loud"}, 3,
         {"Sound": "RifleShot", "Volume": 1e300, "MixerGroup": []}]})",
     UseSounds},
    {"Audio/SoundAssets.json", R"({"mixer": "../../../../etc/hostname"})", UseSounds},
    {"Audio/GameMixer.json",
     R"({"name": 5, "groups": [{"name": "Master"}, {"name": "Weapons", "parent": 7, "volumeDb": 1e300}],
         "exposed": {"Volume": 3}})",
     UseSounds},
    {"Audio/GameMixer.json", R"({"groups": [{"name": "Weapons", "volumeDb": 1e300}, {"name": []}]})", UseSounds},
    {"Audio/Sounds/PistolShot.json", nullptr, UseSounds},
    {"Audio/Sounds/RifleShot.json", kNotJson, UseSounds},
    {"Audio/Sounds/RifleShot.json",
     R"({"seed": -1e300, "peakDb": 1e300, "length": 1e300, "layers": [{"type": "noise", "start": 1e300,
         "envelope": {"attack": -1, "hold": 1e300, "decay": -1e300, "curve": 1e300}}]})",
     UseSounds},
    {"Audio/Sounds/WallHit.json",
     R"({"layers": [{"type": "tone", "freq": {"from": -5, "to": 1e300, "time": -1}, "gainDb": "loud"},
         {"type": "voice", "vowels": [1, 2]}, {"type": 5}], "echo": 7})",
     UseSounds},
    {"Audio/Sounds/ExpAmmo.json", R"({"layers": [{"type": "voice", "vowels": [1, "zz"]}], "echo": 7})", UseSounds},
    {"Audio/Sounds/Exsplosion.json",
     R"({"layers": [{"type": "noise", "filter": {"type": "lowpass", "freq": {"from": 1e300, "to": -1, "time": 0}}},
         {"type": "crackle", "density": 1e300}], "echo": {"delay": 1e-300, "feedback": 1e300}})",
     UseSounds},
    {"Animations/Controllers/StickEnemy.json", nullptr, UseAnimations},
    {"Animations/Controllers/StickEnemy.json",
     R"({"name": 5, "parameters": [{"name": 1, "type": []}, 3], "defaultState": {}, "states": "all"})", UseAnimations},
    {"Animations/Clips/StickFigure/Walk.json", kNotJson, UseAnimations},
    {"Animations/Clips/StickFigure/Attack.json",
     R"({"length": 1e300, "loop": "yes", "bones": {"Pelvis": {"x": [[0, 1e300], [1e30, -1e30], [1e-300, 5], "x"]},
         "Chest": {"angle": "wave"}, "Nobody": 3}, "events": [{"time": 1e300, "name": "Strike"}, 3]})",
     UseAnimations},
    {"Animations/Poses/StickFigure/Stand.json",
     R"({"bones": {"Pelvis": {"angle": 1e300, "position": [1e300, 0]}, "Chest": 5, "Head": {"angle": -1e30}}})",
     UseAnimations},
    {"Localization/Locales.json", R"([{"code": "en", "name": 5}, {"code": 7}, "ru", {"code": ""}])", UseLocalisation},
    {"Localization/Locales.json", kNotJson, UseLocalisation},
    {"Localization/Locales.json", R"([{"code": "../../Items"}, {"code": "en/../ru"}, {"code": "en"}])",
     UseLocalisation},
    {"Localization/en/UI.json", kNotJson, UseLocalisation},
    {"Localization/ru/UI.json", R"({"entries": [1, {"key": 5}], "Settings": ["x"]})", UseLocalisation},
    {"Localization/Variables.json", R"({"global": 5, "other": {"a": {"b": [1]}, "c": null}})", UseLocalisation},
    {"Physics/Layers.json", nullptr, UsePhysics},
    {"Physics/Layers.json", kNotJson, UsePhysics},
    {"Physics/Layers.json",
     R"({"layers": {"0": 5, "99": "X", "-1": "Y", "1e9": "Z", "8": "Ground", "14": "Ground"},
         "collidesOnlyWith": {"Ground": "Ground", "Nothing": []}})",
     UsePhysics},
    {"Settings/Ads.json", nullptr, UseAds},
    {"Settings/Ads.json", kNotJson, UseAds},
    {"Settings/Ads.json",
     R"({"units": 5, "density": -1e300, "local": {"loadDelaySeconds": -5, "fillRate": "full",
         "interstitialSeconds": 1e300, "rewardedSeconds": -1e300, "rewardAmount": 1e20, "pauseGame": 3}})",
     UseAds},
    {"Settings/Tracers.json", nullptr, UseTracers},
    {"Settings/Tracers.json", kNotJson, UseTracers},
    {"Settings/Tracers.json",
     R"({"settings": [5, {"row": 3}, {"row": "Shoot;1;1;1;0;1;4;16;256;0.016"},
         {"row": "Ricochet;0.5;0.1;1;8;1;4;16;256;0.016", "texture": "../../etc/passwd"}]})",
     UseTracers},
    {"Art/Effects/RicochetTracer.svg", nullptr, UseTracers},
    {"Art/Effects/Tracer.svg", "\x89PNG\r\n\x1a\n garbage", UseArt},
    {"Art/Effects/SoftDot.svg", nullptr, UseArt},
    {"Art/Effects/SoftDot.svg", "<svg width=\"1e30\" height=\"-5\" viewBox=\"0 0 nan inf\"><path d=\"M nan", UseArt},
    {"Art/Weapons/Pistol.svg", "<svg width=\"100000\" height=\"100000\"><rect width=\"1e38\" height=\"1e38\"/></svg>",
     UseArt},
    {"Settings/Showcase.json", kNotJson, UseShowcase},
    {"Settings/Showcase.json",
     R"({"lens": "wide", "shooter": 5, "spawnpoint1": [1e300, "x"], "prefab": "../../etc/passwd", "maxAlive": -3,
         "ReloadTime": -1e300, "bulletCount": 1e300})",
     UseShowcase},
    {"Showcase/Dummy.json", nullptr, UseShowcase},
    {"Showcase/Ragling.json",
     R"({"builder": "Ragling", "forceVector": "hard", "moveDelay": -5, "musclePower": 1e300,
         "muscles": {"Pelvis": "strong", "Head": 1e300}})",
     UseShowcase},
    {"Animations/Controllers/MenuShooter.json", nullptr, UseShowcase},
};

}  // namespace

// Every loader of the assets folder meets a damaged or missing file with a clear line that
// names the file, and the scenes that use it keep running on a safe substitute.
TEST(RobustAssetsTest, DamagedFilesAreReportedAndReplaced) {
  // Lives through the whole loop, so all the games started below read the copy.
  DamagedAssets assets;
  for (const DamageCase& c : kCases) {
    const std::string what = std::string(c.file) + " <- " + (c.text == nullptr ? "(deleted)" : c.text);
    SCOPED_TRACE(what);
    const std::string old = assets.Damage(c.file, c.text);
    {
      // The capture is made before the game and destroyed after it, so it also hears start-up and
      // shutdown. The block ends both before the file is restored.
      ConsoleCapture console;
      HeadlessGame game;
      c.use(game);
      // A deleted file may be reported by the name of what it held.
      const std::string name =
          c.text == nullptr ? fs::path(c.file).stem().string() : fs::path(c.file).filename().string();
      // With Items/Pistol.json deleted the search is for "Pistol", and with it damaged for
      // "Pistol.json". The match is case-sensitive and may lie anywhere in a line.
      bool named = false;
      for (const LogLine& line : console.Lines()) {
        // Info lines do not count, since an ordinary progress message could mention the file too.
        if (line.level != LogLevel::Info && line.text.find(name) != std::string::npos) named = true;
      }
      // An expectation and not an assertion, so a failing row still has its file restored and the
      // later rows still run.
      EXPECT_TRUE(named) << "no warning names " << name;
      // Reported once, not once per object or frame.
      EXPECT_LT(console.Count(LogLevel::Warning) + console.Count(LogLevel::Error), 40);
      // The same two conditions again, so the full log, Info lines included, is printed only for a
      // row that failed.
      if (!named || console.Count(LogLevel::Warning) + console.Count(LogLevel::Error) >= 40) {
        for (const LogLine& line : console.Lines()) std::cerr << "  " << line.text << "\n";
      }
    }
    // A deleted file that read back empty is left out, because there are no contents to put back.
    // The other files must be whole again: Items/Pistol.json is deleted in the first row and given
    // wrong member types in a later one.
    if (c.text != nullptr || !old.empty()) assets.Restore(c.file, old);
  }
}
