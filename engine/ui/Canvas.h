#pragma once
// Canvas: the root of a screen-space interface, drawn after the 3D cameras in ascending sort order.
// CanvasScaler: sizes the canvas from a reference resolution. CanvasGroup: opacity and input for a subtree.

#include <memory>
#include <vector>

#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIDrawList.h"

namespace tl {

struct Texture;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public UIBehaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;  // every mode is drawn as an overlay
    int sortingOrder = 0;
    bool overrideSorting = false;  // a nested canvas with it set draws on its own, at its own sortingOrder
    float referencePixelsPerUnit = 100.0f;

    float scaleFactor() const;     // screen pixels per canvas unit (from the scaler, else the set factor)
    void SetScaleFactor(float f) { ownScaleFactor_ = f; }
    Vec2 screenSize() const;       // pixels
    bool isRootCanvas() const;     // no enabled canvas above it
    Canvas* rootCanvas() const;
    int renderOrder() const { return sortingOrder; }
    const UIDrawList& drawList() const { return list_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UISystem;
    float ownScaleFactor_ = 1.0f;
    UIDrawList list_;
    std::vector<std::shared_ptr<const Texture>> keepAlive_;  // textures the list points at
    uint64_t builtHash_ = 0;
    bool registered_ = false;  // the list is in the draw registry
    bool drawsOwnList_ = false;
};

class CanvasScaler : public UIBehaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode {
        MatchWidthOrHeight,  // blend (in log space) between matching width (0) and height (1)
        Expand,              // the canvas is never smaller than the reference
        Shrink,              // the canvas is never larger than the reference
        MatchByOrientation,  // height in landscape, width in portrait
    };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1.0f;  // for ConstantPixelSize
    Vec2 referenceResolution{1024.0f, 576.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchByOrientation;
    float matchWidthOrHeight = 0.0f;
    float referencePixelsPerUnit = 100.0f;

    float ScaleFor(Vec2 screenSize) const;
};

class CanvasGroup : public UIBehaviour {
public:
    float alpha = 1.0f;           // multiplies the opacity of everything below
    bool interactable = true;     // selectables below react to input
    bool blocksRaycasts = true;   // graphics below can be hit by the pointer (even at alpha 0)
    bool ignoreParentGroups = false;
};

// What the groups above an object say about it.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject* object);

}  // namespace tl
