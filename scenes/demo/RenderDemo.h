#pragma once
// "RenderDemo": a lake in hills under a cloudy sky, with fog, trees, a few primitives, a fishing line,
// a splash and a picture-in-picture view; a look at what the renderer can do.

namespace tl {
class Engine;
}

// Registers the scene (build index -1). Without `withUI` it leaves out the interface panel, for the
// golden images of the 3D renderer alone.
void RegisterRenderDemoScene(bool withUI = true);
