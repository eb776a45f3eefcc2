#pragma once

// Adds the battle's parts to the world check a replay carries every second: every enemy's
// and the barricade's hit points, the coins (saved and of the run), and the stage.
void AddBattleDigest();
