#pragma once
// How a surface looks: colour, optional texture, lit or unlit, opaque or blended, one or two sided.

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace tl {

struct Material {
    std::string name;
    Color color = Color::white();
    std::shared_ptr<Texture> mainTexture;
    Vec2 textureScale{1, 1};
    Vec2 textureOffset{0, 0};
    bool lit = true;
    bool transparent = false;   // alpha blended, drawn after opaque objects, back to front
    bool additive = false;      // with transparent: adds light (glows, sparks)
    bool doubleSided = false;
    bool vertexColors = false;  // multiply by the mesh's vertex colours
    bool alphaTexture = false;  // the texture's red channel is coverage (glyph atlases)
    float alphaCutoff = 0.0f;   // > 0: discard fragments below this alpha (foliage cut-outs)
    Color emission = Color::black();
    float specular = 0.0f;      // strength of a simple highlight, 0..1
    float shininess = 32.0f;
    int renderQueue = 0;        // added to the queue position: lower draws first within its pass

    static std::shared_ptr<Material> Make(Color color, bool lit = true) {
        auto m = std::make_shared<Material>();
        m->color = color;
        m->lit = lit;
        m->transparent = color.a < 1.0f;
        return m;
    }
};

}  // namespace tl
