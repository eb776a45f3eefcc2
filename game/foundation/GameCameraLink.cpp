#include "game/foundation/GameCameraLink.h"

double GameCameraLink::MainCameraAspect() { return 1280.0 / 720.0; }

void GameCameraLink::SetLensSize(const Ref<CameraRig>& /*rig*/, float size) { lastLensSize_ = size; }

void GameAssetsInit() {}
