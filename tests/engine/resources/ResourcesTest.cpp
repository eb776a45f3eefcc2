/*
 * Tests how JSON templates are loaded by path and turned into objects, and what typed reads of bad
 * fields give back. The fixture's tests write assets into a temporary folder, register a builder,
 * then load and instantiate templates whose "builder" field names it. Problems are checked as
 * error lines in a ConsoleCapture, which has to exist before the call it observes. The DataReader
 * test needs no fixture: it runs a table of reads straight on parsed JSON.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Console.h"
#include "engine/io/FileAccess.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/resources/TempFolder.h"
#include "tests/support/HeadlessGame.h"

namespace {

// Notes where its object stood when it first heard of itself.
class Marker : public Component {
 public:
  Vector3 createdAt;
  // Starts at 0, unlike the builder's fallback of 1, so a test can tell a fallback from a field
  // that was never set.
  float speed = 0.0f;
  void OnCreate() override { createdAt = transform()->position(); }
};

// A fixture with its own assets folder and builders; the game's start and end give every
// test an empty store on the real folder.
class ResourcesTest : public ::testing::Test {
 protected:
  // Runs after the members are constructed, so the folder is set on the store the game's start has
  // already emptied.
  void SetUp() override { Resources::SetAssetsFolder(assets.Path()); }
  // Creates the parent folders first, since the atomic write fails when its folder is absent. A
  // folder error is ignored here because the write then fails with its own message. ASSERT_TRUE
  // leaves only this helper, not the calling test.
  void WriteAsset(const std::string& relative, const std::string& text) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(assets.File(relative)).parent_path(), ignored);
    std::string error;
    ASSERT_TRUE(FileAccess::WriteTextAtomic(assets.File(relative), text, error)) << error;
  }
  static void RegisterMarkerBuilder() {
    Resources::RegisterBuilder("Marker", [](const TemplateContext& c) {
      GameObject* o = GameObject::Create(c.name, c.parent);
      auto* m = o->AddComponent<Marker>();
      // Required turns a missing "speed" into a reported error; an optional field would take the
      // fallback silently. Either way the object is still built.
      m->speed = c.Reader().Float("speed", 1.0f, DataReader::Need::Required);
      return o;
    });
  }
  // Declared before the folder, so it is constructed first and destroyed last.
  HeadlessGame game;
  TempFolder assets;
};

}  // namespace

TEST_F(ResourcesTest, LoadsAreCachedAndMissingOnesAreEmpty) {
  RegisterMarkerBuilder();
  WriteAsset("Enemies/Walker.json", R"({"builder": "Marker", "speed": 2.5})");
  WriteAsset("Enemies/Boss/Big.json", R"({"builder": "Marker", "speed": 0.5})");
  WriteAsset("Enemies/notes.txt", "not a template");
  // A builder registered under a path counts as a template without any file, which is why LoadAll
  // lists it below.
  Resources::RegisterBuilder("Enemies/Coded", [](const TemplateContext& c) { return GameObject::Create(c.name); });

  ConsoleCapture capture;
  const Template a = Resources::Load("Enemies/Walker");
  const Template b = Resources::Load("/Enemies\\Walker/");
  ASSERT_TRUE(a);
  EXPECT_TRUE(a == b);
  // Both spellings reduce to one path: the outer slashes go and the backslash counts as a
  // separator, so the second load is served from the cache.
  EXPECT_EQ(Resources::FileReads(), 1);
  EXPECT_EQ(a.Name(), "Walker");
  EXPECT_EQ(a.Data()["speed"], 2.5);

  EXPECT_FALSE(Resources::Load("Enemies/Nobody"));
  EXPECT_FALSE(Resources::Load("../outside"));
  EXPECT_FALSE(Resources::Load("Enemies/Nobody").Instantiate());  // no crash on an empty template

  std::vector<std::string> paths;
  for (const Template& t : Resources::LoadAll("Enemies")) paths.push_back(t.Path());
  // The listing goes into subfolders, drops the extension, leaves out notes.txt and comes sorted
  // by path.
  EXPECT_EQ(paths, (std::vector<std::string>{"Enemies/Boss/Big", "Enemies/Coded", "Enemies/Walker"}));
  EXPECT_TRUE(Resources::LoadAll("Enemies")[2] == a);
  // Walker was read by the first Load and Big by LoadAll, which makes two; the coded template, the
  // failed loads and the repeated LoadAll add nothing.
  EXPECT_EQ(Resources::FileReads(), 2);
  EXPECT_TRUE(Resources::LoadAll("NoSuchFolder").empty());
}

TEST_F(ResourcesTest, InstantiatePlacesTheRootBeforeItsComponentsWake) {
  RegisterMarkerBuilder();
  WriteAsset("GameAsset/Fire.json", R"({"builder": "Marker", "speed": 4})");
  game.LoadScene("Field", [] { GameObject::Create("Holder")->transform()->SetPosition({10, 0, 0}); });
  GameObject* holder = GameObject::Find("Holder");

  const Template fire = Resources::Load("GameAsset/Fire");
  GameObject* copy = fire.Instantiate({3, 4, 0}, 90.0f, holder->transform());
  ASSERT_NE(copy, nullptr);
  auto* marker = copy->GetComponent<Marker>();
  // The marker notes its position in OnCreate, so this fails if the root is placed only after the
  // builder has run. The position is a world one: the holder at x = 10 does not shift 3 to 13.
  EXPECT_EQ(marker->createdAt, Vector3(3, 4, 0));
  EXPECT_FLOAT_EQ(marker->speed, 4.0f);
  EXPECT_EQ(copy->parent(), holder);
  EXPECT_FLOAT_EQ(copy->transform()->rotation(), 90.0f);

  GameObject* second = fire.Instantiate();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, copy);
}

TEST_F(ResourcesTest, BadDataIsReportedWithFileAndField) {
  RegisterMarkerBuilder();
  WriteAsset("Items/Broken.json", R"({"builder": "Marker", "speed": )");
  WriteAsset("Items/List.json", R"([1, 2])");
  WriteAsset("Items/Unbuilt.json", R"({"builder": "NoSuchBuilder"})");
  WriteAsset("Items/Slow.json", R"({"builder": "Marker", "speed": "fast"})");
  WriteAsset("Items/DataOnly.json", R"({"damage": 10})");

  ConsoleCapture capture;
  EXPECT_FALSE(Resources::Load("Items/Broken"));
  EXPECT_FALSE(Resources::Load("Items/Broken"));  // reported once
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Broken.json is not valid JSON"));
  EXPECT_FALSE(Resources::Load("Items/List"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "the top level must be an object, not array"));
  // Three loads give two errors, one for Broken and one for List, because the failed load of
  // Broken is remembered.
  EXPECT_EQ(capture.Count(LogLevel::Error), 2);

  EXPECT_EQ(Resources::Load("Items/Unbuilt").Instantiate(), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Items/Unbuilt needs the builder \"NoSuchBuilder\""));

  GameObject* slow = Resources::Load("Items/Slow").Instantiate();
  ASSERT_NE(slow, nullptr);
  // A field of the wrong kind does not stop the build; the 1 is the fallback passed by the
  // builder.
  EXPECT_FLOAT_EQ(slow->GetComponent<Marker>()->speed, 1.0f);
  EXPECT_TRUE(capture.Contains(LogLevel::Error,
                               "Slow.json: field \"speed\": expected a number but found text \"fast\"; using 1"));

  // A file without a "builder" is a valid template for reading data, but it has nothing to
  // instantiate.
  const Template dataOnly = Resources::Load("Items/DataOnly");
  ASSERT_TRUE(dataOnly);
  EXPECT_EQ(dataOnly.Reader().Int("damage", 0), 10);
  EXPECT_EQ(dataOnly.Instantiate(), nullptr);

  EXPECT_TRUE(Resources::LoadJson("Items/Missing").is_null());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "missing data file"));
  EXPECT_EQ(Resources::LoadJson("Items/DataOnly")["damage"], 10);
}

TEST(DataReader, ReportsEveryProblemAndGivesTheFallback) {
  // The "tint" text holds two hex digits per channel with alpha last: 80 is 128, so alpha is
  // 128/255, about 0.5.
  const nlohmann::json data = nlohmann::json::parse(R"({
    "count": 2.5, "level": 7, "ratio": 1.5, "name": 12, "kind": "Ogre", "flag": "yes",
    "at": [1, 2], "tint": "#ff000080", "bad": [1, "x"], "hp": {"max": "lots"},
    "waves": [{"size": 3}, 4, {"size": -1}], "steps": [1, "two", 3]
  })");
  struct Case {
    const char* message;  // expected in the one error line, or "" for no error
    std::function<void(DataReader&)> read;
  };
  // Objects skips the 4 in "waves", so its result [1] is the file's waves[2]; messages keep the
  // file's index.
  const Case cases[] = {
      {"field \"count\": expected a whole number but found the number 2.5; using 1",
       [](DataReader& r) { EXPECT_EQ(r.Int("count", 1), 1); }},
      {"field \"level\": 7 is outside 0 … 5; using 0", [](DataReader& r) { EXPECT_EQ(r.IntIn("level", 0, 0, 5), 0); }},
      {"field \"ratio\": 1.5 is outside 0 … 1; using 0.5",
       [](DataReader& r) { EXPECT_EQ(r.FloatIn("ratio", 0.5f, 0, 1), 0.5f); }},
      {"field \"name\": expected text but found the number 12; using \"x\"",
       [](DataReader& r) { EXPECT_EQ(r.String("name", "x"), "x"); }},
      {"field \"kind\": expected one of \"Walker\", \"Boss\" but found text \"Ogre\"; using \"Walker\"",
       [](DataReader& r) {
         EXPECT_EQ(r.OneOf("kind", {"Walker", "Boss"}, "Walker"), "Walker");
       }},
      {"field \"flag\": expected true or false", [](DataReader& r) { EXPECT_TRUE(r.Bool("flag", true)); }},
      {"field \"speed\": is missing; using 3",
       [](DataReader& r) { EXPECT_EQ(r.Float("speed", 3.0f, DataReader::Need::Required), 3.0f); }},
      {"", [](DataReader& r) { EXPECT_EQ(r.Float("speed", 3.0f), 3.0f); }},
      {"", [](DataReader& r) { EXPECT_EQ(r.Vec2("at", {}), Vector2(1, 2)); }},
      {"", [](DataReader& r) { EXPECT_EQ(r.Colour("tint", {}), Color(1, 0, 0, 128 / 255.0f)); }},
      {"field \"bad\": expected [x, y]",
       [](DataReader& r) {
         // One bad element rejects the whole pair: the valid 1 is not kept, and the result is {5,
         // 5} rather than {1, 5}.
         EXPECT_EQ(r.Vec2("bad", {5, 5}), Vector2(5, 5));
       }},
      {"field \"hp.max\": expected a number", [](DataReader& r) { EXPECT_EQ(r.Object("hp").Float("max", 9), 9); }},
      {"field \"waves[1]\": expected an object but found the number 4; skipped",
       [](DataReader& r) { EXPECT_EQ(r.Objects("waves").size(), 2u); }},
      {"field \"waves[2].size\": -1 is outside 1 …",
       [](DataReader& r) { EXPECT_EQ(r.Objects("waves")[1].IntIn("size", 1, 1, 100), 1); }},
      {"field \"steps[1]\": expected a number but found text \"two\"; skipped",
       [](DataReader& r) {
         // A list of numbers loses only its bad entry, and the rest close up in order.
         EXPECT_EQ(r.Floats("steps"), (std::vector<float>{1, 3}));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // A new capture for each case keeps one case's errors out of the next one's count.
    ConsoleCapture capture;
    DataReader reader(data, "assets/Test.json");
    c.read(reader);
    const std::string expected = c.message;
    if (expected.empty()) {
      EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    } else {
      // At least one, not exactly one: the waves[2].size case also reports the skipped waves[1].
      // Stopping here also keeps back() below from being called on an empty list.
      ASSERT_GE(capture.Count(LogLevel::Error), 1);
      EXPECT_TRUE(capture.Contains(LogLevel::Error, "assets/Test.json: " + expected)) << capture.Lines().back().text;
    }
  }
}
