#pragma once
// What the platform tells the rest of the engine about the screen (an engine global).

namespace tl {

struct DisplayState {
    bool hasGL = false;      // a GL context is current on the main thread
    bool minimized = false;  // nothing is visible: skip rendering
    int drawableWidth = 0;   // pixels of the default framebuffer
    int drawableHeight = 0;
};

}  // namespace tl
