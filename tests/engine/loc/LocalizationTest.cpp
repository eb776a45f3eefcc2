/*
 * Checks localized text from its data files up to the label on screen: loading tables, choosing a
 * locale, look-ups with fallback, pattern formatting, strings with arguments and labels that
 * redraw themselves. The service is static state shared by the whole process, so the tests that
 * use it run inside a HeadlessGame. A test with its own data writes JSON files to a temporary
 * folder first and then points the service there. The selected locale decides what later look-ups
 * return, while argument values are read at rendering time.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Console.h"
#include "engine/loc/Localization.h"
#include "engine/loc/LocalizedLabel.h"
#include "engine/loc/LocalizedString.h"
#include "engine/loc/TextFormat.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "tests/support/HeadlessGame.h"

namespace {
namespace fs = std::filesystem;

// A throw-away data folder for the service. Used inside a HeadlessGame, whose end points the
// service back at the game's own data.
class TempLocFolder {
 public:
  // Naming the folder after the running test keeps tests apart, and clearing it first removes what
  // an aborted run left. The test info is null outside a running test, so construct this only in a
  // test body.
  TempLocFolder()
      : root_(fs::temp_directory_path() /
              ("holdvane_loc_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  ~TempLocFolder() { fs::remove_all(root_); }
  // Creating the parent folder lets "ru/UI.json" bring the locale folder "ru" into being. The
  // unnamed stream is closed at the end of its statement, so the file is complete on return, and
  // binary mode keeps the bytes as given.
  void Write(const std::string& relative, const std::string& text) {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary) << text;
  }
  // The tests call this after their last Write, so the service finds complete files when it starts
  // over from its reset state.
  void Use() {
    Localization::SetFolder(root_.string());
    Localization::ResetState();
  }

 private:
  fs::path root_;
};

TEST(LocalizationTest, GameTablesLoadAndLocaleSelectionSwitchesTexts) {
  HeadlessGame game;  // the service as a new process has it
  auto init = Localization::InitializationOperation();
  ASSERT_TRUE(init.isDone());
  EXPECT_EQ(init.status(), LocStatus::Succeeded) << init.error();
  ASSERT_EQ(Localization::AvailableLocales().size(), 2u);
  EXPECT_EQ(Localization::AvailableLocales()[0].code, "en");
  EXPECT_EQ(Localization::AvailableLocales()[1].name, "Русский");

  ASSERT_TRUE(Localization::SelectLocale("ru"));
  EXPECT_EQ(Localization::SelectedLocale().code, "ru");
  auto op = Localization::GetStringAsync("UI", "PistolName");
  EXPECT_TRUE(op.isDone()) << "look-ups complete during the call";
  EXPECT_EQ(op.result(), "Пистолет");
  ASSERT_TRUE(Localization::SelectLocale("en"));
  EXPECT_EQ(Localization::GetStringAsync("UI", "PistolName").result(), "Pistol");

  // A refused locale code leaves the earlier choice standing and is reported by a warning as well
  // as by the return value.
  ConsoleCapture capture;
  EXPECT_FALSE(Localization::SelectLocale("de"));
  EXPECT_EQ(Localization::SelectedLocale().code, "en");
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no locale 'de'"));
  // Wrapping the expected word in std::string compares characters, not addresses, even if TypeName
  // returns a plain char pointer.
  EXPECT_EQ(Localization::FindGroup("global")->Find("GameName")->TypeName(), std::string("text"));
}

TEST(LocalizationTest, MissingEntriesAndTablesFailAndCallbacksRunOnce) {
  HeadlessGame game;  // the service as a new process has it
  Localization::SelectLocale("en");
  struct Case {
    const char* table;
    const char* entry;
    const char* why;
  };
  // An unknown entry and an unknown table both fail, but with different messages, so a typing
  // mistake can be traced to the right name.
  for (const Case& c : {Case{"UI", "NoSuchEntry", "no entry 'NoSuchEntry' in table 'UI'"},
                        Case{"NoSuchTable", "PistolName", "no table 'NoSuchTable'"}}) {
    auto op = Localization::GetStringAsync(c.table, c.entry);
    ASSERT_TRUE(op.isDone());
    EXPECT_EQ(op.status(), LocStatus::Failed);
    EXPECT_EQ(op.result(), "");
    EXPECT_NE(op.error().find(c.why), std::string::npos) << op.error();
    int calls = 0;
    op.OnCompleted([&](const LocOperation<std::string>& done) {
      ++calls;
      EXPECT_EQ(done.status(), LocStatus::Failed);
    });
    EXPECT_EQ(calls, 1) << "a callback added after completion runs at once";
  }
  // A pending operation runs its callbacks when completed, and only once.
  LocOperation<std::string> pending;
  int calls = 0;
  pending.OnCompleted([&](const LocOperation<std::string>&) { ++calls; });
  EXPECT_EQ(calls, 0);
  pending.Complete(LocStatus::Succeeded, "x");
  // An operation finishes once: this second call changes neither the callback count nor the
  // result, which stays "x".
  pending.Complete(LocStatus::Failed, "y");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(pending.result(), "x");
}

TEST(LocalizationTest, BadDataGivesMessagesAndSafeSubstitutes) {
  HeadlessGame game;
  TempLocFolder folder;
  // No locale list: the folders are the locales, English first.
  folder.Write("ru/UI.json", R"({"Hello": "Привет"})");
  // "Bye" exists in English only, for the fallback check below. "Number" is not a string, so it
  // should be reported without spoiling its neighbours.
  folder.Write("en/UI.json", R"({"Hello": "Hello", "Bye": "Bye", "Number": 5})");
  // The text stops after the colon, so parsing fails for the whole file.
  folder.Write("en/Broken.json", R"({"Hello": )");
  folder.Write("Variables.json",
               R"({"global": {"Name": "Hold", "Lives": 3, "Ratio": 0.5, "Inner": {"Deep": "yes"}, "Bad": [1]}})");
  // Capturing has to start before Use so that messages from loading are caught.
  ConsoleCapture capture;
  folder.Use();
  auto init = Localization::InitializationOperation();
  // Damaged parts are reported one by one while the rest stays usable, so the initialization as a
  // whole still succeeds.
  EXPECT_EQ(init.status(), LocStatus::Succeeded);
  ASSERT_EQ(Localization::AvailableLocales().size(), 2u);
  EXPECT_EQ(Localization::AvailableLocales()[0].code, "en");
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "using the folders found as locales"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Broken.json is not valid JSON"));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "'Number' is not a text"));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "'global.Bad' is not a text, number or group"));
  EXPECT_NE(Localization::FindTable("Broken", "en"), nullptr) << "a damaged table stands as an empty one";

  // A Russian text that is missing falls back to English, with one warning per entry.
  Localization::SelectLocale("ru");
  EXPECT_EQ(Localization::GetStringAsync("UI", "Hello").result(), "Привет");
  // Dropping the loading messages leaves only those of the fallback to count. "Bye" is looked up
  // twice below, and the second look-up must stay silent for the count to be 1.
  capture.Clear();
  EXPECT_EQ(Localization::GetStringAsync("UI", "Bye").result(), "Bye");
  EXPECT_EQ(Localization::GetStringAsync("UI", "Bye").status(), LocStatus::Succeeded);
  int warnings = 0;
  for (const auto& line : capture.Lines()) warnings += line.level == LogLevel::Warning ? 1 : 0;
  EXPECT_EQ(warnings, 1);

  VariablesGroup* global = Localization::FindGroup("global");
  ASSERT_NE(global, nullptr);
  // std::get throws if the variant holds another type, so these lines also check that 3 was kept
  // as a whole number and 0.5 as a double.
  EXPECT_EQ(std::get<std::int64_t>(global->Find("Lives")->Value()), 3);
  EXPECT_EQ(std::get<double>(global->Find("Ratio")->Value()), 0.5);
  // A nested JSON object becomes a group that is itself a variable, which is why Find can return
  // it and the cast is needed to look inside.
  auto* inner = dynamic_cast<VariablesGroup*>(global->Find("Inner"));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(std::get<std::string>(inner->Find("Deep")->Value()), "yes");
}

TEST(LocalizationTest, AnEmptyFolderStillAnswersEveryRequest) {
  HeadlessGame game;
  TempLocFolder folder;
  ConsoleCapture capture;
  folder.Use();
  auto init = Localization::InitializationOperation();
  EXPECT_TRUE(init.isDone());
  // Finished and failed at once: a caller waiting for isDone is not left hanging, and a selected
  // locale "en" exists although no data was found.
  EXPECT_EQ(init.status(), LocStatus::Failed);
  EXPECT_EQ(Localization::SelectedLocale().code, "en");
  EXPECT_EQ(Localization::GetStringAsync("UI", "PistolName").status(), LocStatus::Failed);
  EXPECT_EQ(Localization::FindGroup("global"), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "no locales found"));
}

TEST(TextFormatTest, PositionalNamedAndMismatchedArguments) {
  struct Case {
    const char* pattern;
    std::vector<LocArgument> args;
    const char* expected;
    // Whether an error message is expected. In the failing cases the expected text is the pattern
    // itself, unchanged.
    bool fails;
  };
  // Some results worth knowing: 1.25 with one decimal gives 1.2, because 1.25 is exact in binary
  // and the tie goes to the even digit. The float 2.0 prints as 2. Braces around free text are no
  // placeholder and pass without error. "{1}" with a single argument is out of range, since
  // counting starts at 0. Huge widths and precisions are refused before any text of that size is
  // built.
  const std::vector<Case> cases = {
      {"{0} of {1}", {3, 10}, "3 of 10", false},
      {"Stage {CurrentStage}", {LocArgument("CurrentStage", std::int64_t{7})}, "Stage 7", false},
      {"{0:.1f}s {1}", {1.25, "left"}, "1.2s left", false},
      {"x{0:02X}", {255}, "xFF", false},
      {"{0}", {2.0f}, "2", false},
      {"{ not a pattern }", {}, "{ not a pattern }", false},
      {"{1}", {1}, "{1}", true},
      {"{Missing}", {LocArgument("Other", std::int64_t{1})}, "{Missing}", true},
      {"[{0:>900000000}]", {1}, "[{0:>900000000}]", true},  // would build a 900 MB text
      {"{0:.99999999999f}", {1.5}, "{0:.99999999999f}", true},
      {"{0:>8}|{1:.3f} at 12:30", {7, 0.5}, "       7|0.500 at 12:30", false},
  };
  for (const auto& c : cases) {
    // A fresh string for each case, because an empty one is what stands for success.
    std::string error;
    EXPECT_EQ(TextFormat::Format(c.pattern, c.args, &error), c.expected) << c.pattern;
    EXPECT_EQ(!error.empty(), c.fails) << c.pattern;
  }
}

class StageSource : public Component {
 public:
  int CurrentStage = 4;
};

TEST(LocalizedStringTest, ArgumentsAreReadFromTheirSourceAtEveryRender) {
  HeadlessGame game;
  TempLocFolder folder;
  folder.Write("Locales.json", R"([{"code": "en", "name": "English"}, {"code": "ru", "name": "Русский"}])");
  // Both languages use the same placeholders, so only the words around them differ when the locale
  // changes.
  folder.Write("en/UI.json", R"({"Stage": "Stage {CurrentStage}", "Pair": "{0}/{1}"})");
  folder.Write("ru/UI.json", R"({"Stage": "Этап {CurrentStage}", "Pair": "{0} из {1}"})");
  folder.Use();
  Localization::SelectLocale("en");
  game.LoadScene("S", [] { GameObject::Create("Source")->AddComponent<StageSource>(); });
  auto* source = GameObject::Find("Source")->GetComponent<StageSource>();

  LocalizedString text("UI", "Stage");
  // This only registers the getter. Nothing is read until the string is rendered, so the stage
  // changed to 5 below appears without adding the argument again.
  text.AddArgument("CurrentStage", source, [](const StageSource& s) { return s.CurrentStage; });
  EXPECT_EQ(text.GetLocalizedString(), "Stage 4");
  source->CurrentStage = 5;
  Localization::SelectLocale("ru");
  EXPECT_EQ(text.GetLocalizedString(), "Этап 5");
  // From here on the test's own source pointer dangles and must not be used. The string has to
  // notice by itself that the component is gone.
  DestroyImmediate(source->gameObject());
  EXPECT_EQ(text.GetLocalizedString(), "Этап ") << "a gone source shows as empty, not as a crash";

  LocalizedString pair("UI", "Pair");
  pair.AddArgument(1);
  // An empty name makes the argument positional: it is the second one added, so it fills {1} while
  // the plain 1 fills {0}.
  pair.AddArgument("", [] { return std::optional<LocValue>(std::string("3")); });
  EXPECT_EQ(pair.GetLocalizedString(), "1 из 3");
  EXPECT_EQ(LocalizedString("UI", "Nope").GetLocalizedString(), "");
  // A string without table and entry ends as a failed operation, so callers need no separate check
  // for an unset reference.
  EXPECT_EQ(LocalizedString().GetLocalizedStringAsync().status(), LocStatus::Failed);
}

TEST(LocalizationTest, LocaleListenersHearChangesUntilRemoved) {
  HeadlessGame game;  // the service as a new process has it
  Localization::SelectLocale("en");
  std::vector<std::string> heard;
  // The listener writes to a local vector, so it must be removed before that vector goes out of
  // scope. Adding it does not replay the current locale: "en" is not heard.
  const int id = Localization::AddLocaleListener([&](const Locale& l) { heard.push_back(l.code); });
  Localization::SelectLocale("ru");
  Localization::SelectLocale("ru");  // no change, no call
  Localization::RemoveLocaleListener(id);
  Localization::SelectLocale("en");
  EXPECT_EQ(heard, std::vector<std::string>{"ru"});
}
}  // namespace

namespace {
class Counter : public Component {
 public:
  int value = 1;
};

// A label redraws at set moments: on becoming enabled, on a locale change, on RefreshString and on
// a new entry. A changed argument alone does not trigger it, so game code must ask for a refresh.
TEST(LocalizedLabelTest, RendersWhenEnabledOnLocaleChangesAndOnRequest) {
  HeadlessGame game;
  TempLocFolder folder;
  folder.Write("Locales.json", R"([{"code": "en", "name": "English"}, {"code": "ru", "name": "Русский"}])");
  folder.Write("en/UI.json", R"({"Lvl": "LVL {Value}"})");
  folder.Write("ru/UI.json", R"({"Lvl": "УР {Value}"})");
  folder.Use();
  Localization::SelectLocale("en");
  game.LoadScene("S", [] {
    RectTransform* canvas = Ui::CreateCanvas("Canvas");
    Text* text = Ui::CreateText("Level", canvas, "", 36.0f, Color::White());
    auto* counter = text->gameObject()->AddComponent<Counter>();
    auto* label = text->gameObject()->AddComponent<LocalizedLabel>();
    // The reference and the argument are set inside the scene function, so the label is fully set
    // up by the time its text is checked after loading.
    label->String().SetReference("UI", "Lvl");
    label->String().AddArgument("Value", counter, [](const Counter& c) { return c.value; });
  });
  GameObject* object = GameObject::Find("Level");
  auto* label = object->GetComponent<LocalizedLabel>();
  Text* text = object->GetComponent<Text>();
  EXPECT_EQ(text->text(), "LVL 1");
  object->GetComponent<Counter>()->value = 7;
  EXPECT_EQ(text->text(), "LVL 1") << "arguments are read when it renders";
  label->RefreshString();
  EXPECT_EQ(text->text(), "LVL 7");
  Localization::SelectLocale("ru");
  EXPECT_EQ(text->text(), "УР 7");

  object->SetActive(false);
  Localization::SelectLocale("en");
  EXPECT_EQ(text->text(), "УР 7") << "a disabled label does not follow";
  // Becoming active renders again, which makes up for the locale change missed meanwhile: English
  // again, with the value still 7.
  object->SetActive(true);
  EXPECT_EQ(text->text(), "LVL 7");

  ConsoleCapture capture;
  // Changing the entry redraws at once, without RefreshString. The missing entry clears the text,
  // so the old wording does not linger under a wrong reference.
  label->SetEntry("Missing");
  EXPECT_EQ(text->text(), "");
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no entry 'Missing' in table 'UI'"));
}
}  // namespace
