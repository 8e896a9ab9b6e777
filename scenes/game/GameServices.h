#pragma once
// The long-lived objects of a run, made by the first scene that holds them and kept across loads:
// the game manager, the music player, the localisation managers and the advertising receiver.
// Every scene that can be the first of a run calls this; what already exists is left alone.

void EnsureGameServices();
