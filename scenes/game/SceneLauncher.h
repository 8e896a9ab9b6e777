#pragma once
// "MainScene" until the hub exists: a plain list of the registered scenes, each one a button.

void BuildSceneLauncher();
