/*
 * Defines the panel hook as an empty function, leaving the scene bare.
 */
#include "scenes/demo/DemoUI.h"

void BuildRenderDemoUI(tl::GameObject& /*sceneRoot*/) {}
