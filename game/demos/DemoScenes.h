#pragma once

// Registers the engine's demo scenes and their launcher ("Demos") with the engine. They sit
// outside the game's own flow: the program registers them beside the game's scenes.
void RegisterDemoScenes();
