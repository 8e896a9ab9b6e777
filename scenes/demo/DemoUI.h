#pragma once
// The hook the interface toolkit fills: builds the demo's UI panel (button, slider, radial fill, texts in
// every language). DemoUI.cpp, when present, defines it; otherwise NoDemoUI.cpp leaves the scene bare.

namespace tl {
class GameObject;
}

void BuildRenderDemoUI(tl::GameObject& sceneRoot);

// Registers "UIDemo" (build index -1): the demo panel and a scroll list on a plain backdrop, no 3D.
void RegisterUIDemoScene();
