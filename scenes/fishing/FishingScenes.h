#pragma once
// The fishing scenes: one per location description in data/locations/*.json, registered under the
// description's scene name ("FreeFishingScene", the quest locations' "Location_PL_1", ...).

struct LocationDescription;

// Registers every valid location; broken files are logged and left out.
void RegisterFishingScenes();

// Builds a fishing scene from a location into the active scene: the lake, the fishing screen and the
// angler with the tackle resources (also what each registered scene runs).
void BuildFishingScene(const LocationDescription& location);

// Registers the tackle and fish models and the line materials of the catalogue (once per engine).
void RegisterFishingResources();
