#include "game/demos/DemoScenes.h"

// The page leaves the engine's demo scenes out (they are a developer's tools at a desktop, a
// fortieth of the page's download): this registration, linked into the browser's program,
// stands in for the one in the game library, whose demo code is then never linked.
void RegisterDemoScenes() {}
