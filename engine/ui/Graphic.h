#pragma once
// Something the canvas draws: a mesh in the object's rectangle (local units), with a colour, a texture and a
// renderer tint that selectables cross-fade. Graphics are the pointer's raycast targets.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIDrawList.h"

namespace tl {

class Canvas;
struct Texture;

// The mesh a graphic builds, in the local space of its rectangle.
class VertexHelper {
public:
    struct Segment {
        const Texture* texture;
        uint32_t firstIndex;
        uint32_t indexCount;
    };
    void Clear();
    void SetTexture(const Texture* texture);  // later triangles sample it (null: plain colour)
    uint32_t AddVert(Vec2 position, Color color, Vec2 uv);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    void AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color);
    int currentVertCount() const { return static_cast<int>(vertices.size()); }

    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<Segment> segments;
};

struct MeshContext {
    float scaleFactor = 1.0f;             // screen pixels per canvas unit
    float referencePixelsPerUnit = 100.0f;
};

class Graphic : public UIBehaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    // Builds the mesh. The default is a plain quad over the rectangle.
    virtual void PopulateMesh(VertexHelper& vh, const MeshContext& ctx);
    virtual const Texture* mainTexture() const { return nullptr; }
    virtual std::shared_ptr<const Texture> mainTextureRef() const { return nullptr; }
    // A digest of everything besides the transform that changes what is drawn. A graphic with a mesh of its
    // own either folds its fields in here or calls SetVerticesDirty when they change.
    virtual uint64_t StateHash() const;
    void SetVerticesDirty() { ++dirtyVersion_; }
    void SetAllDirty() { ++dirtyVersion_; }
    uint64_t dirtyVersion() const { return dirtyVersion_; }

    // The renderer tint (multiplies `color`), faded by selectables; real time unless told otherwise.
    Color tintColor() const { return tint_; }
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    bool fading() const { return fadeDuration_ > 0; }
    void TickFade(float deltaTime, float unscaledDeltaTime);

    Canvas* canvas() const;  // the nearest canvas above (or on) this object

    void OnDisable() override;

protected:
    uint64_t dirtyVersion_ = 0;
    Color tint_ = Color::white();
    Color fadeFrom_, fadeTo_;
    float fadeDuration_ = 0, fadeElapsed_ = 0;
    bool fadeRealTime_ = true;
};

// Hash helpers for StateHash overrides.
inline uint64_t HashMix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}
uint64_t HashFloat(uint64_t h, float f);
uint64_t HashColor(uint64_t h, Color c);

}  // namespace tl
