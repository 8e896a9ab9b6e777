#pragma once
// Flag pictures of the shipped languages for the hub's language button, drawn in code (48 x 32 px).

#include <memory>

namespace tl {
struct Sprite;
}

// The flag of a shipped language id (0 English ... 6 Italian); null for other ids.
std::shared_ptr<tl::Sprite> MakeLanguageFlag(int languageID);
