#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/sdl/SdlRenderDevice.h"
#include "engine/scene/SceneManager.h"
#include "game/battle/Landscape.h"
#include "tests/support/HeadlessGame.h"

namespace {
// Textures the battle's first frame makes, drawn in software at the given size, straight
// after the start or after a few frames of the loading scene.
int MadeByFirstBattleFrame(int width, int height, bool afterLoading) {
  HeadlessGame game;
  Screen::SetSize(width, height);
  std::string error;
  auto device = SdlRenderDevice::Offscreen(width, height, error);
  EXPECT_NE(device, nullptr) << error;
  if (!device) return -1;
  RenderSystem system(std::move(device));
  if (afterLoading) {
    SceneManager::LoadSceneNow("Load");
    for (int i = 0; i < 3; ++i) {
      game.StepFrames(1);
      system.RenderFrame();
    }
  }
  SceneManager::LoadSceneNow("Holdvane");
  game.StepFrames(1);
  const int before = system.sprites().RasterCount();
  system.RenderFrame();
  return system.sprites().RasterCount() - before;
}

// The loading scene shows the battle's landscape through the battle's lens, so on a first
// start the battle's first frame finds every hill already rasterised, at each landscape
// aspect the lens table knows.
TEST(FirstBattleFrameTest, TheLoadingSceneMakesTheBattlesLandscapeTextures) {
  const Landscape::Layout layout = Landscape::Battle();
  const int hills = static_cast<int>(layout.far.size() + layout.near.size());
  const int sizes[][2] = {{320, 240}, {480, 270}, {630, 270}};  // 4:3, 16:9, 21:9
  for (const auto& size : sizes) {
    const int cold = MadeByFirstBattleFrame(size[0], size[1], false);
    const int warm = MadeByFirstBattleFrame(size[0], size[1], true);
    EXPECT_LE(warm, cold - hills) << size[0] << "x" << size[1];
  }
}
}  // namespace
