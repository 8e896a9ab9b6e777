#pragma once
// A procedural sky: a gradient with a sun and drifting cloud noise, one look per weather type.
// Cameras clearing with CameraClearFlags::Skybox draw their own Skybox if they have one, otherwise the
// last one enabled in the scene, otherwise the clear sky.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tl {

enum class SkyType { Clear = 0, BrightClouds = 1, Overcast = 2, Rain = 3, Storm = 4 };
inline constexpr int kSkyTypeCount = 5;

struct SkyLook {
    Color zenith;
    Color horizon;
    Color ground;
    Color sun;           // disc and halo colour; alpha is its strength
    Color cloudLight;    // lit side of the clouds
    Color cloudDark;     // shaded side
    float cloudCover;    // 0 no clouds .. 1 solid
    float cloudSpeed;    // drift, sky-plane units a second
    float lightning;     // chance of a flash per second (storm)

    static SkyLook For(SkyType type);
};

class Skybox : public Component {
public:
    int sky = 0;               // SkyType index 0..4; out of range reads as Clear
    float flash = 0;           // current lightning brightness, 0..1 (set by Update in storms)
    bool autoLightning = true;

    SkyType type() const;
    void SetSky(int index) { sky = index; }
    SkyLook look() const { return SkyLook::For(type()); }

    static Skybox* Active();   // the last enabled skybox (null when none)

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    uint32_t noise_ = 0x9e3779b9u;  // own generator: sky flashes never consume the game's random numbers
    float Next();
};

}  // namespace tl
