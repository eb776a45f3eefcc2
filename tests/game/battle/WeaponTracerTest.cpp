/*
 * Checks the tracer drawn along a shot: its settings as text, and the textured strip made from
 * them. Load and Save turn rows of ten cells into TraceSetting values and back, and Rebuild fills
 * the lookup by kind that CreateWeaponTracer uses. The strip then steps through the frames of its
 * sprite sheet and is removed. WeaponTracer is a singleton, so a test that needs several tracers
 * in turn has to destroy each before making the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/render/Sprite.h"
#include "engine/render/TexturedStrip.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/battle/TraceSetting.h"
#include "game/battle/WeaponTracer.h"
#include "tests/game/battle/BattleFixture.h"
#include "tests/support/HeadlessGame.h"

namespace {
// Leaves out wtmat, because the texture is not part of the saved text.
void ExpectSameNumbers(const TraceSetting& a, const TraceSetting& b) {
  EXPECT_EQ(a.Type, b.Type);
  EXPECT_FLOAT_EQ(a.spwnTrPnMultipler, b.spwnTrPnMultipler);
  EXPECT_FLOAT_EQ(a.MeshWidthMultplr, b.MeshWidthMultplr);
  EXPECT_FLOAT_EQ(a.MeshScaleMultipler, b.MeshScaleMultipler);
  EXPECT_FLOAT_EQ(a.Y_textureScaleMultipler, b.Y_textureScaleMultipler);
  EXPECT_FLOAT_EQ(a.X_textureScaleMultipler, b.X_textureScaleMultipler);
  EXPECT_EQ(a.LifeFrames, b.LifeFrames);
  EXPECT_EQ(a.WorldMeshWidth, b.WorldMeshWidth);
  EXPECT_EQ(a.WorldMeshHeight, b.WorldMeshHeight);
  EXPECT_FLOAT_EQ(a.FraneRate, b.FraneRate);
}

TraceSetting Setting(TraceType type) {
  TraceSetting s;
  s.Type = type;
  return s;
}

class WeaponTracerTest : public ::testing::Test {
 protected:
  // A tracer made at run time, outside any battle, with the given settings.
  WeaponTracer* Make(std::vector<TraceSetting> settings) {
    auto* tracer = GameObject::Create("WeaponTracer")->AddComponent<WeaponTracer>();
    tracer->_settings = std::move(settings);
    // The settings arrive after the component was added, so the lookup has to be built again from
    // them.
    tracer->Rebuild();
    return tracer;
  }
  static std::vector<TexturedStrip*> Strips() { return World::FindObjectsOfType<TexturedStrip>(); }

  HeadlessGame game;
};

TEST_F(WeaponTracerTest, ADefaultShootSettingWritesTenCells) {
  // The cells follow the order of the checks in ExpectSameNumbers, with the vertical texture scale
  // (8) before the horizontal one (1).
  EXPECT_EQ(Setting(TraceType::Shoot).ToString(), "Shoot;0.5;0.189;1;8;1;4;16;256;0.016");
}

TEST_F(WeaponTracerTest, SavedSettingsReadBackTheSameWithoutTheirTexture) {
  // Every number differs from its default, so a cell that was dropped or swapped would show.
  TraceSetting odd = Setting(TraceType::Ricochet);
  odd.spwnTrPnMultipler = 0.25f;
  odd.MeshWidthMultplr = 0.07f;
  odd.MeshScaleMultipler = 0.5f;
  odd.Y_textureScaleMultipler = 3.5f;
  odd.X_textureScaleMultipler = 2.0f;
  odd.LifeFrames = 6;
  odd.WorldMeshWidth = 32;
  odd.WorldMeshHeight = 128;
  odd.FraneRate = 0.0333f;
  odd.wtmat = Sprite::Rect({1.0f, 1.0f});
  WeaponTracer* tracer = Make({Setting(TraceType::Shoot), odd});
  const std::string text = tracer->Save();
  EXPECT_EQ(text, "Shoot;0.5;0.189;1;8;1;4;16;256;0.016\nRicochet;0.25;0.07;0.5;3.5;2;6;32;128;0.0333\n");

  tracer->Clear();
  tracer->Load(text);
  ASSERT_EQ(tracer->_settings.size(), 2u);
  ExpectSameNumbers(tracer->_settings[0], Setting(TraceType::Shoot));
  ExpectSameNumbers(tracer->_settings[1], odd);
  EXPECT_EQ(tracer->_settings[1].wtmat, nullptr);
}

TEST_F(WeaponTracerTest, RowsSplitAtLineBreaksAndCellsAtTabsAndSemicolons) {
  WeaponTracer* tracer = Make({});
  // CR LF and blank lines between rows, tabs among the cells, a kind no tracer has, and
  // numbers that cannot be read.
  tracer->Load("\r\nRicochet\t0.5;0.2;1\t8;1;4;16;256;0.02\r\n\r\nLaser;x;0,5;;8;1;y;16;256;0.016\n");
  // The blank lines give no rows, but the empty cell in the second row still counts, which keeps
  // that row at ten cells. Its unknown kind falls back to Shoot, and the cells that cannot be read
  // become zero.
  ASSERT_EQ(tracer->_settings.size(), 2u);
  EXPECT_EQ(tracer->_settings[0].Type, TraceType::Ricochet);
  EXPECT_FLOAT_EQ(tracer->_settings[0].MeshWidthMultplr, 0.2f);
  EXPECT_FLOAT_EQ(tracer->_settings[0].FraneRate, 0.02f);
  const TraceSetting& lenient = tracer->_settings[1];
  EXPECT_EQ(lenient.Type, TraceType::Shoot);
  EXPECT_EQ(lenient.spwnTrPnMultipler, 0.0f);
  EXPECT_EQ(lenient.MeshWidthMultplr, 0.0f) << "a comma is no decimal point";
  EXPECT_EQ(lenient.MeshScaleMultipler, 0.0f);
  EXPECT_EQ(lenient.LifeFrames, 0);
  EXPECT_EQ(lenient.WorldMeshWidth, 16);
}

TEST_F(WeaponTracerTest, RowsThatCannotBeUsedAreLeftOutWithAWarningEach) {
  struct Case {
    const char* row;
    bool kept;
    const char* warning;
  };
  // The refused rows differ in the fifth cell, the vertical texture scale. The strip's length is
  // divided by it, so zero cannot be used; an empty cell reads as zero, and 1e60 is beyond the
  // range of a float.
  const Case cases[] = {
      {"Shoot;0.5;0.189;1;8;1;4;16;256;0.016", true, ""},
      {"Shoot;0.5;0.189;1;8;1;4;16;256", false, "has 9 cells of 10"},
      {"Shoot", false, "has 1 cells of 10"},
      {"Shoot;0.5;0.189;1;0;1;4;16;256;0.016", false, "is refused"},
      {"Ricochet;0.5;0.189;1;;1;4;16;256;0.016", false, "is refused"},
      {"Ricochet;0.5;0.189;1;1e60;1;4;16;256;0.016", false, "is refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    WeaponTracer* tracer = Make({});
    // Starts after the tracer is made, so only lines written by Load are counted.
    ConsoleCapture capture;
    tracer->Load(std::string(c.row) + "\n");
    EXPECT_EQ(tracer->_settings.size(), c.kept ? 1u : 0u);
    if (c.kept) {
      EXPECT_TRUE(capture.Lines().empty());
    } else {
      ASSERT_EQ(capture.Lines().size(), 1u);
      EXPECT_TRUE(capture.Contains(LogLevel::Warning, c.warning)) << capture.Lines()[0].text;
    }
    // Without this the next case would make a second tracer while this one still holds the
    // singleton.
    Destroy(tracer->gameObject());
    game.StepFrames(1);
  }
}

TEST_F(WeaponTracerTest, OfTwoSettingsForOneKindTheFirstWins) {
  TraceSetting first = Setting(TraceType::Shoot);
  first.MeshWidthMultplr = 0.1f;
  TraceSetting second = Setting(TraceType::Shoot);
  second.MeshWidthMultplr = 0.4f;
  // Has to exist before Make, since the warning is written while the lookup is built.
  ConsoleCapture capture;
  WeaponTracer* tracer = Make({first, second, Setting(TraceType::Ricochet)});
  ASSERT_EQ(tracer->_settDic.size(), 2u);
  EXPECT_FLOAT_EQ(tracer->_settDic.at(TraceType::Shoot).MeshWidthMultplr, 0.1f);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "a second Shoot setting is ignored"));
}

TEST_F(WeaponTracerTest, AKindWithoutASettingIsSkippedWithOneWarning) {
  WeaponTracer* tracer = Make({Setting(TraceType::Shoot)});
  ConsoleCapture capture;
  // Three shots of the same missing kind may log only one line, so rapid fire does not flood the
  // console.
  for (int i = 0; i < 3; ++i) tracer->CreateWeaponTracer({0, 0, 0}, {1, 0, 0}, TraceType::Ricochet);
  EXPECT_TRUE(Strips().empty());
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no setting for the tracer kind Ricochet"));
  tracer->CreateWeaponTracer({0, 0, 0}, {1, 0, 0}, TraceType::Shoot);
  EXPECT_EQ(Strips().size(), 1u);
}

TEST_F(WeaponTracerTest, TheStripLiesAlongTheShotAndStepsThroughItsFrames) {
  TraceSetting s = Setting(TraceType::Shoot);
  s.spwnTrPnMultipler = 0.25f;
  s.MeshScaleMultipler = 0.5f;
  WeaponTracer* tracer = Make({s});
  // The shot runs 3 across and 4 up, so it is 5 long. The strip sits a quarter of the way along: 1
  // + 0.25 * 3 = 1.75 and 1 + 0.25 * 4 = 2.
  tracer->CreateWeaponTracer({1.0f, 1.0f, 0.0f}, {4.0f, 5.0f, 0.0f}, TraceType::Shoot);
  ASSERT_EQ(Strips().size(), 1u);
  TexturedStrip* strip = Strips()[0];
  const Transform* t = strip->transform();
  EXPECT_NEAR(t->position().x, 1.75f, 1e-5f);
  EXPECT_NEAR(t->position().y, 2.0f, 1e-5f);
  // The strip's length runs along its own y axis, hence the 90 degrees taken off: 53.13 - 90 =
  // -36.87. The remainder lets angles a full turn apart count as equal.
  EXPECT_NEAR(std::remainder(t->rotation() - (std::atan2(4.0f, 3.0f) * 57.29578f - 90.0f), 360.0f), 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(t->localScale().x, 0.5f);
  EXPECT_FLOAT_EQ(strip->length, 5.0f);
  EXPECT_FLOAT_EQ(strip->width, 0.189f);
  EXPECT_FLOAT_EQ(strip->textureScale.x, 1.0f);
  // The texture repeats once per 8 units of length, so 5 units show 0.625 of it.
  EXPECT_FLOAT_EQ(strip->textureScale.y, 5.0f / 8.0f);
  EXPECT_EQ(strip->sortingOrder, 10000);
  EXPECT_FLOAT_EQ(strip->textureRect.width, 16.0f);
  EXPECT_FLOAT_EQ(strip->textureRect.height, 256.0f);
  // A frame of the game (1/30 s) is longer than a tracer frame, so each one shows the next.
  std::vector<float> shown{strip->textureRect.x};
  // The strip is destroyed while the loop runs; the Ref can tell, where the plain pointer would
  // dangle.
  const Ref<TexturedStrip> ref = strip;
  // The limit of ten ends the loop even if the strip never goes away.
  while (ref.IsAlive() && shown.size() < 10) {
    game.StepFrames(1);
    if (ref.IsAlive()) shown.push_back(ref->textureRect.x);
  }
  // Four life frames of 16 pixels each, starting at the left edge. A game frame has room for two
  // tracer frames of 0.016 s, yet it moves on by one only, so none is skipped.
  EXPECT_EQ(shown, (std::vector<float>{0.0f, 16.0f, 32.0f, 48.0f}));
  EXPECT_FALSE(ref.IsAlive());
}

TEST_F(WeaponTracerTest, AShotWhoseEndsMeetSitsAtTheMuzzleTurnedMinusNinety) {
  WeaponTracer* tracer = Make({Setting(TraceType::Shoot)});
  tracer->CreateWeaponTracer({2.0f, -1.0f, 0.0f}, {2.0f, -1.0f, 0.0f}, TraceType::Shoot);
  ASSERT_EQ(Strips().size(), 1u);
  const Transform* t = Strips()[0]->transform();
  EXPECT_FLOAT_EQ(t->position().x, 2.0f);
  EXPECT_FLOAT_EQ(t->position().y, -1.0f);
  // With no direction the angle counts as 0, and the usual 90 degrees are still taken off.
  EXPECT_NEAR(std::remainder(t->rotation() + 90.0f, 360.0f), 0.0f, 1e-4f);
  EXPECT_EQ(Strips()[0]->length, 0.0f);
}

TEST_F(WeaponTracerTest, ASecondTracerIsReportedAndTheFirstStays) {
  WeaponTracer* first = Make({});
  ConsoleCapture capture;
  Make({Setting(TraceType::Shoot)});
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Больше одного синглтна нельзя"));
  // The newcomer has a setting and the first has none, yet the first keeps the place.
  EXPECT_EQ(WeaponTracer::I.Get(), first);
}

class WeaponTracerSceneTest : public BattleFixture {};

TEST_F(WeaponTracerSceneTest, TheBattleHasBothKindsWithTheirSpriteSheets) {
  // Listens from before the battle is built, so a warning given while its settings load is caught
  // too.
  ConsoleCapture capture;
  Build();
  game.StepFrames(1);
  WeaponTracer* tracer = WeaponTracer::I.Get();
  ASSERT_NE(tracer, nullptr);
  for (TraceType type : {TraceType::Shoot, TraceType::Ricochet}) {
    ASSERT_TRUE(tracer->_settDic.count(type)) << EnumName(type);
    const auto& sheet = tracer->_settDic.at(type).wtmat;
    ASSERT_NE(sheet, nullptr);
    // 64 pixels hold the four 16-pixel frames of the default setting side by side.
    EXPECT_EQ(sheet->nativePixelWidth(), 64);
    EXPECT_EQ(sheet->nativePixelHeight(), 256);
  }
  EXPECT_FALSE(capture.Contains(LogLevel::Warning, "WeaponTracer"));
  tracer->CreateWeaponTracer({-2.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, TraceType::Shoot);
  GameObject* effects = GameObject::Find("Effects");
  ASSERT_NE(effects, nullptr);
  // In a battle the strip is placed under the "Effects" object.
  EXPECT_EQ(effects->GetComponentsInChildren<TexturedStrip>().size(), 1u);
}
}  // namespace
