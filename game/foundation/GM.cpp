/*
 * Fits the follow camera's lens to the screen's aspect, at the start and again when a landscape
 * aspect changes. lensAspect_ holds the last aspect applied, so frames without a change stop
 * early.
 */
#include "game/foundation/GM.h"

#include "engine/core/Console.h"
#include "game/foundation/GameAssets.h"
#include "game/foundation/GameCameraLink.h"

float GMBase::LensSizeForAspect(double aspect) {
  if (aspect < 1.4) return 2.5f;
  // 16:9 is about 1.778, just under the limit, so it gets 1.9; 4:3 gets 2.5 above.
  if (aspect > 1.4 && aspect < 1.78) return 1.9f;
  return 1.7f;
}

void GMBase::OnStart() {
  StartPlayer();
  lensAspect_ = GameCameraLink::MainCameraAspect();
  GameCameraLink::SetLensSize(virtualCamera, LensSizeForAspect(lensAspect_));
}

void GMBase::PostUpdate() {
  const double aspect = GameCameraLink::MainCameraAspect();
  if (aspect == lensAspect_ || aspect < 1.0) return;
  lensAspect_ = aspect;
  GameCameraLink::SetLensSize(virtualCamera, LensSizeForAspect(aspect));
}

void GMReportDuplicate() { Console::Error("Два гма"); }

void GMInitAssets() { GameAssets::Init(); }
