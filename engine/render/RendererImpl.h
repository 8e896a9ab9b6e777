#pragma once
// Inside the renderer: GL objects, per-frame scratch lists (kept between frames so drawing allocates
// nothing once warm) and the passes. Not for use outside engine/render.

#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/ui/UIDrawList.h"

namespace tl {

class MeshRenderer;
class Outline;
class Skybox;
class Terrain;
class WaterSurface;
class ParticleSystem;
class LineRenderer;

// Interleaved vertex of every mesh on the GPU (36 bytes).
struct GpuVertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
};

// An offscreen framebuffer. When `external` is set the colour texture belongs to a Texture object.
struct RenderTarget {
    GLuint fbo = 0;
    GLuint color = 0;      // texture (samples == 0) or renderbuffer (samples > 0)
    GLuint depth = 0;      // renderbuffer
    int width = 0, height = 0, samples = 0;
    bool external = false;
    uint64_t context = 0;
    bool Ensure(int w, int h, int samples, bool withDepth, uint64_t ctx);
    void Release();
};

// Matches the std140 FrameData block in the shaders.
struct FrameUniforms {
    float viewProj[16];
    float cameraPos[4];
    float cameraRight[4];
    float cameraUp[4];
    float cameraFwd[4];
    float lightDir[4];
    float lightColor[4];
    float ambient[4];
    float fogColor[4];
    float fogParams[4];
};

// One camera's (or the icon maker's) view of the scene.
struct View {
    Mat4 view, proj, viewProj;
    Vec3 position, forward, right, up;
    Frustum frustum;
    GLuint fbo = 0;
    int viewport[4] = {0, 0, 0, 0};  // pixels within the framebuffer
    CameraClearFlags clear = CameraClearFlags::Skybox;
    Color background;
    uint32_t cullingMask = 0xffffffffu;
    const Skybox* sky = nullptr;
    bool outlines = false;
    bool fog = true;
    bool world = true;                                 // draw the registered world (false: `only` list)
    const std::vector<MeshRenderer*>* only = nullptr;
    float pixelScale = 1.0f;                           // framebuffer pixels per screen pixel
    const IconOptions* iconLight = nullptr;            // lighting of its own instead of the scene's
};

enum class DrawKind : uint8_t { Mesh, TerrainChunk, Water, Particles, Line };

struct DrawItem {
    DrawKind kind;
    const void* source;       // the component
    const Mesh* mesh;
    const Material* material;
    Mat4 model;
    float depth;              // distance along the view direction
    int queue;
};

struct StandardProgram {
    ShaderProgram program;
    int model = -1, normalMatrix = -1, uvTransform = -1, color = -1, emission = -1, surface = -1;
    bool tried = false;
};

struct BillboardProgram {
    ShaderProgram program;
    int shape = -1, tint = -1, alphaCutoff = -1;
    bool tried = false;
};

enum StandardFlags : unsigned {
    kStdLit = 1u << 0,
    kStdTexture = 1u << 1,
    kStdVertexColor = 1u << 2,
    kStdAlphaTexture = 1u << 3,
    kStdCutout = 1u << 4,
    kStdDetail = 1u << 5,
    kStdInstanced = 1u << 6,
    kStdAdditive = 1u << 7,
    kStdPixelLit = 1u << 8,
    kStdVariants = 1u << 9,
};

enum BillboardFlags : unsigned {
    kBbUpright = 1u << 0,
    kBbStretched = 1u << 1,
    kBbCutout = 1u << 2,
    kBbLit = 1u << 3,
    kBbAdditive = 1u << 4,
    kBbVariants = 1u << 5,
};

struct Renderer::Impl {
    explicit Impl(Engine& e) : engine(e) {}
    ~Impl();

    Engine& engine;
    bool ready = false;
    bool es = false;
    uint64_t context = 0;
    bool warnedStaleContext = false;
    RenderStats stats;
    QualityProfile quality = QualityProfile::ForLevel(2);

    // Programs (variants built on first use).
    std::array<StandardProgram, kStdVariants> standard;
    std::array<BillboardProgram, kBbVariants> billboard;
    struct {
        ShaderProgram program;
        int model = -1, wave = -1, deep = -1, shallow = -1, reflection = -1, ripple = -1;
    } water[2];
    struct {
        ShaderProgram program;
        int zenith = -1, horizon = -1, ground = -1, sun = -1, cloudLight = -1, cloudDark = -1, cloud = -1;
    } sky;
    struct {
        ShaderProgram program;
        int size = -1, sun = -1;
    } sun;
    struct {
        ShaderProgram program;
        int screen = -1, alphaTexture = -1;
    } ui;
    struct {
        ShaderProgram program;
        int mvp = -1, color = -1;
    } mask;
    struct {
        ShaderProgram program;
        int step = -1;
    } blur;
    struct {
        ShaderProgram program;
        int strength = -1;
    } glow;

    // Buffers.
    GLuint frameUbo = 0;
    GLuint emptyVao = 0;                    // for full-screen triangles
    GLuint quadVbo = 0, billboardVao = 0;   // corner quad + per-instance attributes
    GLuint quadVao = 0;                     // the corner quad alone
    GLuint instanceVbo = 0;
    GLuint treeVao = 0;                     // tree mesh + per-instance attributes
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    GLuint streamVao = 0, streamVbo = 0;    // lines and other per-frame geometry

    // Built-in pictures and models.
    std::shared_ptr<Texture> white, noise, clouds, softDot, treeSprite, grassSprite;
    std::shared_ptr<Mesh> treeMesh;
    std::shared_ptr<Mesh> skyDome;
    Material terrainMaterial;  // lit, vertex-coloured ground when a terrain has no material of its own
    Material lineMaterial;     // unlit, vertex-coloured lines without a material
    Material particleMaterial; // soft dots, alpha blended

    // Targets.
    RenderTarget sceneTarget;               // scaled or multisampled 3D image
    RenderTarget maskTarget, blurA, blurB;  // outline glow
    struct CameraTarget {
        std::weak_ptr<Texture> texture;
        const Texture* key = nullptr;
        RenderTarget target;
    };
    std::vector<CameraTarget> cameraTargets;

    // Per-frame scratch, reused.
    std::vector<Camera*> cameraOrder;
    std::vector<DrawItem> opaque, transparent;
    std::vector<float> instances;
    std::vector<GpuVertex> staging;
    std::vector<GpuVertex> stream;
    std::vector<const UIDrawList*> uiOrder;
    std::vector<std::pair<MeshRenderer*, const Outline*>> outlined;
    std::vector<MeshDraw> sourced;
    std::vector<Transform*> walk;
    std::vector<UIVertex> rectVertices;

    // Cached state.
    GLuint boundProgram = 0;

    // ---- Renderer.cpp ----
    bool Init();
    void Frame();
    void RenderCamera(Camera& cam, GLuint fbo, float scale);  // into the framebuffer, viewport scaled
    void RenderView(const View& v);
    void FillFrameUniforms(const View& v);
    GLuint TextureHandle(const Texture* t);
    void UploadMesh(const Mesh& m);
    RenderTarget* TargetForTexture(const std::shared_ptr<Texture>& t);
    std::shared_ptr<Texture> Icon(GameObject& model, const IconOptions& options);
    void UseProgram(GLuint id);
    void MakeBuiltins();

    // ---- RenderScene.cpp ----
    void Collect(const View& v);
    void DrawOpaque(const View& v);
    void DrawTransparent(const View& v);
    void DrawItemStandard(const DrawItem& item, const View& v);
    void DrawTerrainFoliage(const View& v);
    void DrawSky(const View& v);
    void DrawWater(const DrawItem& item, const View& v);
    void DrawParticles(const DrawItem& item, const View& v);
    void DrawLine(const DrawItem& item, const View& v);
    StandardProgram* Standard(unsigned flags);
    BillboardProgram* Billboard(unsigned flags);
    unsigned FlagsFor(const Material& m) const;
    void ApplyMaterialState(const Material& m);
    void SetMaterialUniforms(const StandardProgram& p, const Material& m, const Mat4& model);
    void UploadInstances(size_t floats);

    // ---- RenderOverlay.cpp ----
    void DrawOutlines(const View& v);
    void DrawUI(int screenW, int screenH);
    void DrawScreenRect(Rect r, Color c);  // after BeginScreenSpace
    void DrawFrames(int screenW, int screenH);
    void BeginScreenSpace(int screenW, int screenH);
    bool warnedUiIndices = false;
};

}  // namespace tl
