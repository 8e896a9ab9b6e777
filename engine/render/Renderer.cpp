/*
 * Draws a frame in the engine's Render phase and renders model icons on request, keeping GPU
 * copies of meshes and textures in step with their CPU versions. Install registers RenderFrame,
 * which checks the GL context and hands over to Impl::Frame: cameras with a target texture first,
 * then screen cameras, then the copy to the window, then DrawFrames and DrawUI on top. A camera or
 * an icon is first described by a View, and RenderView turns that into passes. Init must succeed
 * before anything is drawn, and a GL handle counts only in the context that made it.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Display.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/RendererImpl.h"
#include "engine/render/Shaders.h"
#include "engine/render/Skybox.h"

namespace tl {

namespace {

// Holds one engine's renderer as an engine global. It starts out empty, which is how Install and
// Get tell that no renderer exists yet.
struct RendererSlot {
    std::unique_ptr<Renderer> renderer;
};

// Repeatable value noise on a lattice that wraps every `period` cells, in [0, 1].
float Lattice(int x, int y, int period) {
    // The remainder of a negative number is negative in C++, so the period is added and the
    // remainder taken again: x = -1 with period 8 gives -1, then 7. Cell 8 likewise becomes cell
    // 0, which closes the seam. The period must be above zero.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    // The casts come before the products so that overflow wraps as unsigned arithmetic instead of
    // being undefined. The period takes part in the hash, so layers of different periods don't
    // repeat one another's values.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(period) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Keeps the low 16 bits, so the result runs in steps of 1/65535 from 0 to exactly 1.
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

// Tileable fractal noise over an n x n grid: `octaves` layers from `basePeriod` cells across.
std::vector<float> FractalNoise(int n, int basePeriod, int octaves) {
    std::vector<float> field(static_cast<size_t>(n * n));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The layers weigh 0.5, 0.25, 0.125 and so on, and total adds up the weights used.
            // There must be at least one octave, or the division at the end would be 0 / 0.
            float v = 0, amp = 0.5f, total = 0;
            for (int octave = 0, period = basePeriod; octave < octaves; ++octave, period *= 2) {
                // The grid spans exactly `period` cells: with n = 128 and period 8, x = 20 lands
                // at 1.25, a quarter into cell 1. The last column stays below 8, and its
                // right-hand neighbour, cell 8, wraps to cell 0 in Lattice.
                float fx = static_cast<float>(x) * static_cast<float>(period) / static_cast<float>(n);
                float fy = static_cast<float>(y) * static_cast<float>(period) / static_cast<float>(n);
                int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
                float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
                // Smoothstep flattens the slope at both ends of a cell, so the lattice lines don't
                // show as creases. A quarter of the way, 0.25, becomes 0.15625, while 0, 0.5 and 1
                // stay put.
                tx = tx * tx * (3 - 2 * tx);
                ty = ty * ty * (3 - 2 * ty);
                // Bilinear blend of the cell's four corners: two blends along x, then one along y.
                float a = Mathf::LerpUnclamped(Lattice(ix, iy, period), Lattice(ix + 1, iy, period), tx);
                float b = Mathf::LerpUnclamped(Lattice(ix, iy + 1, period), Lattice(ix + 1, iy + 1, period), tx);
                v += Mathf::LerpUnclamped(a, b, ty) * amp;
                total += amp;
                amp *= 0.5f;
            }
            // Brings the sum back to [0, 1] whatever the number of octaves: four layers weigh
            // 0.9375 together.
            field[static_cast<size_t>(y * n + x)] = v / total;
        }
    return field;
}

void CopyVec4(float* out, float x, float y, float z, float w) {
    out[0] = x;
    out[1] = y;
    out[2] = z;
    out[3] = w;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Render targets

bool RenderTarget::Ensure(int w, int h, int wantSamples, bool withDepth, uint64_t ctx) {
    // A match leaves the framebuffer binding as it was, while a rebuild ends with binding 0, so
    // callers bind the target themselves. withDepth isn't compared: a target should be asked for
    // with the same choice each time.
    if (fbo && context == ctx && width == w && height == h && samples == wantSamples) return true;
    // Has to come before the new context is stored, because Release compares the old one with the
    // current context to decide whether the old handles can be deleted.
    Release();
    context = ctx;
    width = w;
    height = h;
    samples = wantSamples;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // A multisampled colour buffer is a renderbuffer, which shaders can't sample; its image is
    // read by blitting it into a plain target. Without multisampling the colour goes into a
    // texture.
    if (samples > 0) {
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    } else {
        // An external target that already has a colour texture keeps it and merely attaches it to
        // the new framebuffer. Otherwise storage is allocated here, with undefined contents until
        // something is drawn.
        if (!external || !color) {
            glGenTextures(1, &color);
            glBindTexture(GL_TEXTURE_2D, color);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            // GL's default minifying filter expects mipmaps, and this texture has one level.
            // Without a plain filter it would be incomplete and couldn't be sampled properly.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    }
    if (withDepth) {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        // Depth must have the same sample count as colour, or the framebuffer is incomplete.
        if (samples > 0) {
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
        } else {
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        }
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Debug::LogError("render target " + std::to_string(w) + "x" + std::to_string(h) + " is incomplete (status " +
                        std::to_string(status) + ")");
        // Going back to an empty target sets fbo to 0, so the next Ensure tries again instead of
        // taking the failed one for a match.
        Release();
        return false;
    }
    return true;
}

void RenderTarget::Release() {
    // Handles are plain numbers local to a context: in another context the same number may name an
    // unrelated object. If the context has changed, the handles are just forgotten.
    if (context && context == gpu::CurrentContext()) {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (depth) glDeleteRenderbuffers(1, &depth);
        if (color && !external) {
            // Must mirror the choice made in Ensure, since colour is a renderbuffer when samples
            // is above zero and a texture otherwise. For that reason samples is reset after the
            // deletion.
            if (samples > 0) {
                glDeleteRenderbuffers(1, &color);
            } else {
                glDeleteTextures(1, &color);
            }
        }
    }
    fbo = depth = 0;
    // An external colour texture has another owner, so both its handle and the field survive the
    // release.
    if (!external) color = 0;
    width = height = samples = 0;
}

// ---------------------------------------------------------------------------------------------
// Renderer

Renderer::Renderer(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {
    // Without a current GL context Init is skipped and no GL call is made. The renderer object
    // still exists, and its public methods check for this state.
    if (gpu::CurrentContext() != 0) impl_->ready = impl_->Init();
}

// Defined here, where Impl is a complete type, as the unique_ptr needs that to destroy it.
Renderer::~Renderer() = default;

// Can be called again for the same engine: later calls return the existing renderer, and the
// Render system is added once, so a frame isn't drawn twice. The lambda keeps a raw pointer, which
// stays valid as long as the slot holds the renderer.
Renderer& Renderer::Install(Engine& engine) {
    auto& slot = engine.Global<RendererSlot>();
    if (!slot.renderer) {
        slot.renderer = std::make_unique<Renderer>(engine);
        Renderer* r = slot.renderer.get();
        engine.AddSystem(FramePhase::Render, [r] { r->RenderFrame(); });
    }
    return *slot.renderer;
}

// Null until Install has run for this engine.
Renderer* Renderer::Get(Engine& engine) { return engine.Global<RendererSlot>().renderer.get(); }

// True when set-up succeeded and the context it ran in is the current one. After a context switch
// the renderer's handles mean nothing, so the public calls fall back instead of drawing.
bool Renderer::active() const { return impl_->ready && impl_->context == gpu::CurrentContext(); }
bool Renderer::usesGLES() const { return impl_->es; }
const RenderStats& Renderer::stats() const { return impl_->stats; }

// Quits quietly if set-up failed, which Init has already logged. A lost context is logged on the
// first frame that notices it, and the flag keeps later frames from repeating the message. A
// minimized window skips the whole frame, texture cameras included.
void Renderer::RenderFrame() {
    if (!impl_->ready) return;
    if (impl_->context != gpu::CurrentContext()) {
        if (!impl_->warnedStaleContext) Debug::LogError("renderer: its GL context is gone; nothing is drawn");
        impl_->warnedStaleContext = true;
        return;
    }
    if (impl_->engine.Global<DisplayState>().minimized) return;
    impl_->Frame();
}

// Hands back a texture even when nothing can be drawn: a transparent one of the requested size
// under the same name, so callers need no null check.
std::shared_ptr<Texture> Renderer::RenderIcon(GameObject& model, const IconOptions& options) {
    if (!active()) {
        auto t = Texture::Make(options.size, options.size, Color::clear());
        t->name = "Icon " + model.name;
        return t;
    }
    return impl_->Icon(model, options);
}

// Copies a camera's target texture back into t.pixels, four bytes per pixel. It returns false for
// an ordinary texture and for one no camera has drawn into yet. glReadPixels waits until the GPU
// has finished, so this is costly in the middle of a frame.
bool Renderer::ReadPixels(Texture& t) {
    if (!active() || !t.renderTarget) return false;
    for (auto& ct : impl_->cameraTargets)
        if (ct.key == &t && !ct.texture.expired() && ct.target.fbo) {
            t.pixels.resize(static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, ct.target.fbo);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels.data());
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            return true;
        }
    return false;
}

std::shared_ptr<Texture> RenderModelIcon(GameObject& model, const IconOptions& options) {
    if (Engine* e = Engine::TryCurrent())
        if (Renderer* r = Renderer::Get(*e)) return r->RenderIcon(model, options);
    auto t = Texture::Make(options.size, options.size, Color::clear());
    t->name = "Icon " + model.name;
    return t;
}

// ---------------------------------------------------------------------------------------------
// Set-up

Renderer::Impl::~Impl() {
    // Deleting handles takes the context that owns them. If another one is current, these numbers
    // could belong to someone else's objects, so nothing is deleted.
    if (!ready || context != gpu::CurrentContext()) return;
    gpu::FlushDeletes();
    sceneTarget.Release();
    maskTarget.Release();
    blurA.Release();
    blurB.Release();
    for (auto& ct : cameraTargets) ct.target.Release();
    // GL ignores zero names in these calls, so an object that was never created needs no test.
    GLuint buffers[] = {frameUbo, quadVbo, instanceVbo, uiVbo, uiIbo, streamVbo};
    glDeleteBuffers(static_cast<GLsizei>(std::size(buffers)), buffers);
    GLuint vaos[] = {emptyVao, quadVao, billboardVao, treeVao, uiVao, streamVao};
    glDeleteVertexArrays(static_cast<GLsizei>(std::size(vaos)), vaos);
}

// Builds the shared GL objects in dependency order: the buffers first, then the built-in meshes
// and textures, then the programs with their uniform locations and sampler units. The result
// becomes `ready`, so false turns drawing off for good.
bool Renderer::Impl::Init() {
    context = gpu::CurrentContext();
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // OpenGL ES puts its name into the version string, while desktop GL starts with the number.
    // The flag is handed to each program build below.
    es = version && std::strstr(version, "OpenGL ES") != nullptr;

    glGenBuffers(1, &frameUbo);
    glBindBuffer(GL_UNIFORM_BUFFER, frameUbo);
    // Reserves room for one FrameUniforms at binding point 0. FillFrameUniforms later overwrites
    // it in place, so the size here must cover the whole struct.
    glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameUniforms), nullptr, GL_DYNAMIC_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, frameUbo);

    glGenVertexArrays(1, &emptyVao);

    // Billboards: a corner quad and the per-instance stream (position+size, colour, velocity).
    const float corners[] = {-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f, -0.5f};
    // Two triangles of three corners, 8 bytes per corner. Both run clockwise, lower left to upper
    // left to upper right for the first, which matches the front face set in Frame.
    glGenBuffers(1, &quadVbo);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glGenVertexArrays(1, &quadVao);
    glBindVertexArray(quadVao);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    glGenBuffers(1, &instanceVbo);
    glGenVertexArrays(1, &billboardVao);
    glBindVertexArray(billboardVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // Attributes 4 to 6 are three groups of four floats, 16 bytes apart in a 48-byte record.
    // Divisor 1 moves them on once per instance, while the corner attribute moves on per vertex.
    // Code that fills instanceVbo must keep this layout, which treeVao shares.
    for (int i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(static_cast<GLuint>(4 + i));
        glVertexAttribPointer(static_cast<GLuint>(4 + i), 4, GL_FLOAT, GL_FALSE, 48,
                              reinterpret_cast<const void*>(static_cast<uintptr_t>(16 * i)));
        glVertexAttribDivisor(static_cast<GLuint>(4 + i), 1);
    }

    // Interface: UIVertex as it is laid out in memory.
    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glGenBuffers(1, &uiIbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    // The index buffer binding is stored in the bound vertex array, so it has to be made while
    // uiVao is bound. The array buffer is instead captured by each attribute pointer call.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex), reinterpret_cast<const void*>(offsetof(UIVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex), reinterpret_cast<const void*>(offsetof(UIVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UIVertex), reinterpret_cast<const void*>(offsetof(UIVertex, color)));

    // Streamed geometry in the mesh layout.
    glGenVertexArrays(1, &streamVao);
    glGenBuffers(1, &streamVbo);
    glBindVertexArray(streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<const void*>(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<const void*>(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<const void*>(offsetof(GpuVertex, uv)));
    glEnableVertexAttribArray(3);
    // Four bytes normalised from 0..255 to 0..1, so shaders read the colour as floats.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex), reinterpret_cast<const void*>(offsetof(GpuVertex, color)));
    glBindVertexArray(0);

    // Must come after instanceVbo exists, because the tree's vertex array takes its instance
    // attributes from it.
    MakeBuiltins();

    // Programs every frame needs are built now, so a broken shader shows at start-up.
    bool ok = true;
    // The &= doesn't short-circuit, so the remaining programs are still built after one fails and
    // a single start-up can show several errors.
    ok &= sky.program.Build("sky", es, "", shaders::kSkyVS, shaders::kSkyFS);
    ok &= sun.program.Build("sun", es, "", shaders::kSunVS, shaders::kSunFS);
    ok &= ui.program.Build("ui", es, "", shaders::kUiVS, shaders::kUiFS);
    ok &= mask.program.Build("outline mask", es, "", shaders::kMaskVS, shaders::kMaskFS);
    ok &= blur.program.Build("outline blur", es, "", shaders::kFullscreenVS, shaders::kBlurFS);
    ok &= glow.program.Build("outline glow", es, "", shaders::kFullscreenVS, shaders::kGlowFS);
    // Two variants of one shader: index 0 without ripples, index 1 with RIPPLES defined. Uniform
    // locations belong to a program, so each variant looks up its own.
    for (int r = 0; r < 2; ++r) {
        auto& w = water[r];
        ok &= w.program.Build("water", es, r ? "#define RIPPLES 1\n" : "", shaders::kWaterVS, shaders::kWaterFS);
        w.model = w.program.Uniform("u_model");
        w.wave = w.program.Uniform("u_wave");
        w.deep = w.program.Uniform("u_deep");
        w.shallow = w.program.Uniform("u_shallow");
        w.reflection = w.program.Uniform("u_reflection");
        w.ripple = w.program.Uniform("u_ripple");
        w.program.BindSampler("u_noiseTex", 1);
    }
    sky.zenith = sky.program.Uniform("u_zenith");
    sky.horizon = sky.program.Uniform("u_horizon");
    sky.ground = sky.program.Uniform("u_ground");
    sky.sun = sky.program.Uniform("u_sun");
    sky.cloudLight = sky.program.Uniform("u_cloudLight");
    sky.cloudDark = sky.program.Uniform("u_cloudDark");
    sky.cloud = sky.program.Uniform("u_cloud");
    sky.program.BindSampler("u_cloudTex", 1);
    sun.size = sun.program.Uniform("u_size");
    sun.sun = sun.program.Uniform("u_sun");
    sun.program.BindSampler("u_mainTex", 0);
    ui.screen = ui.program.Uniform("u_screen");
    ui.alphaTexture = ui.program.Uniform("u_alphaTexture");
    ui.program.BindSampler("u_mainTex", 0);
    mask.mvp = mask.program.Uniform("u_mvp");
    mask.color = mask.program.Uniform("u_color");
    blur.step = blur.program.Uniform("u_step");
    blur.program.BindSampler("u_source", 0);
    glow.strength = glow.program.Uniform("u_strength");
    glow.program.BindSampler("u_mask", 0);
    glow.program.BindSampler("u_blurred", 1);
    ok &= Standard(kStdLit) != nullptr;
    // Unbinds the program and resets the cached id together. UseProgram trusts the cache, so the
    // two must agree.
    glUseProgram(0);
    boundProgram = 0;

    if (!ok) {
        Debug::LogError("renderer: shaders failed to build; nothing will be drawn");
        return false;
    }
    Debug::Log(std::string("renderer: ready (") + (es ? "OpenGL ES" : "OpenGL") + ")");
    return true;
}

// Skips the GL call when the program is already bound. A direct glUseProgram elsewhere has to
// update boundProgram too, or a needed switch would be skipped.
void Renderer::Impl::UseProgram(GLuint id) {
    if (boundProgram == id) return;
    glUseProgram(id);
    boundProgram = id;
}

// ---------------------------------------------------------------------------------------------
// GPU copies of meshes and textures

void Renderer::Impl::UploadMesh(const Mesh& m) {
    Mesh::Gpu& g = m.gpu();
    if (g.context != context) g = Mesh::Gpu{};  // handles of an older context died with it
    if (g.vao && g.version == m.version()) return;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        g.context = context;
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<const void*>(offsetof(GpuVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<const void*>(offsetof(GpuVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<const void*>(offsetof(GpuVertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex), reinterpret_cast<const void*>(offsetof(GpuVertex, color)));
    } else {
        // The vertex array remembers its index buffer, so binding it brings that back. The array
        // buffer isn't part of that state and is bound separately for the upload.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    // Recorded before the data is checked: a mesh with bad indices is reported once and then
    // skipped until its version changes, rather than logged every frame.
    g.version = m.version();
    ++stats.meshUploads;

    const size_t n = m.positions.size();
    bool indicesOk = true;
    // With 4 vertices the highest valid index is 3. The GPU would read past the buffer for a
    // larger one, so the mesh is given up and its index count set to 0.
    for (uint32_t i : m.indices)
        if (i >= n) {
            indicesOk = false;
            break;
        }
    if (!indicesOk) {
        Debug::LogError("mesh " + m.name + ": an index points past its " + std::to_string(n) + " vertices; not drawn");
        g.indexCount = 0;
        glBindVertexArray(0);
        return;
    }
    // Staging is a member, so its memory is reused from one upload to the next.
    staging.resize(n);
    for (size_t i = 0; i < n; ++i) {
        GpuVertex& v = staging[i];
        const Vec3& p = m.positions[i];
        // Shorter or empty attribute arrays are filled up per vertex: normal up, texture
        // coordinate zero, colour white. Positions alone therefore make a drawable mesh.
        Vec3 nn = i < m.normals.size() ? m.normals[i] : Vec3::up();
        Vec2 uv = i < m.uvs.size() ? m.uvs[i] : Vec2();
        Color c = i < m.colors.size() ? m.colors[i] : Color::white();
        v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
        v.normal[0] = nn.x, v.normal[1] = nn.y, v.normal[2] = nn.z;
        v.uv[0] = uv.x, v.uv[1] = uv.y;
        // Clamping first keeps the value within a byte, as 1.2 would otherwise give 306 and wrap.
        // Rounding turns 0.5 into 128.
        v.color[0] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(c.r) * 255));
        v.color[1] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(c.g) * 255));
        v.color[2] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(c.b) * 255));
        v.color[3] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(c.a) * 255));
    }
    GLenum usage = m.dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(GpuVertex)), staging.data(), usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)), m.indices.data(), usage);
    g.vboBytes = n * sizeof(GpuVertex);
    g.iboBytes = m.indices.size() * sizeof(uint32_t);
    g.indexCount = static_cast<int>(m.indices.size());
    // Unbound so that a later index buffer binding doesn't end up in this mesh's vertex array.
    glBindVertexArray(0);
}

// Gives the GL texture to bind, uploading when the version has changed, and replaces null or
// unusable textures with white. An upload binds the texture to whichever unit is active, so
// callers should bind their own textures after asking for handles.
GLuint Renderer::Impl::TextureHandle(const Texture* ct) {
    if (!ct) ct = white.get();
    // The GPU fields are the renderer's to keep, even on a texture handed over as const.
    Texture* t = const_cast<Texture*>(ct);
    // A handle from an older context is dropped without deletion, and the fresh version number
    // forces a new upload.
    if (t->gpuContext != context) {
        t->gpuHandle = 0;
        t->gpuVersion = 0;
        t->gpuContext = 0;
    }
    // A camera's target has its pixels on the GPU, so the CPU array isn't uploaded over them.
    // Until a camera has drawn into it, white is used.
    if (t->renderTarget) return t->gpuHandle ? t->gpuHandle : TextureHandle(white.get());
    if (t->gpuHandle && t->gpuVersion == t->version) return t->gpuHandle;
    // Four bytes per pixel: 64 x 32 needs 8192. Negative sizes count as zero, and a need of zero
    // is treated as unusable.
    const size_t need = static_cast<size_t>(std::max(t->width, 0)) * static_cast<size_t>(std::max(t->height, 0)) * 4;
    if (need == 0 || t->pixels.size() < need) {
        if (t->gpuVersion != t->version) {
            Debug::LogError("texture " + t->name + ": " + std::to_string(t->pixels.size()) + " bytes for " +
                            std::to_string(t->width) + "x" + std::to_string(t->height) + " pixels; drawn white");
            t->gpuVersion = t->version;
        }
        // White itself gives 0 here, which stops the recursion.
        return t == white.get() ? 0 : TextureHandle(white.get());
    }
    if (!t->gpuHandle) {
        glGenTextures(1, &t->gpuHandle);
        t->gpuContext = context;
    }
    glBindTexture(GL_TEXTURE_2D, t->gpuHandle);
    // Rows are packed without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels.data());
    // Repeating textures cover 3D surfaces at a distance: they get mipmaps. Interface pictures do not.
    bool mips = t->repeat && t->linearFilter && t->mipmaps;
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mips ? GL_LINEAR_MIPMAP_LINEAR : (t->linearFilter ? GL_LINEAR : GL_NEAREST));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t->linearFilter ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    t->gpuVersion = t->version;
    ++stats.textureUploads;
    return t->gpuHandle;
}

// Finds or creates the framebuffer behind a camera's target texture, and returns null if it can't
// be built. The pointer leads into cameraTargets, so the next call may invalidate it; Frame uses
// it straight away.
RenderTarget* Renderer::Impl::TargetForTexture(const std::shared_ptr<Texture>& t) {
    // Forget targets whose textures are gone.
    for (size_t i = 0; i < cameraTargets.size();) {
        if (cameraTargets[i].texture.expired()) {
            cameraTargets[i].target.external = false;  // the texture took its colour buffer with it
            cameraTargets[i].target.color = 0;
            cameraTargets[i].target.Release();
            cameraTargets[i] = std::move(cameraTargets.back());
            cameraTargets.pop_back();
        } else {
            ++i;
        }
    }
    CameraTarget* found = nullptr;
    for (auto& ct : cameraTargets)
        if (ct.key == t.get()) found = &ct;
    if (!found) {
        cameraTargets.push_back({t, t.get(), {}});
        found = &cameraTargets.back();
    }
    RenderTarget& rt = found->target;
    int w = std::max(t->width, 1), h = std::max(t->height, 1);
    if (t->gpuContext != context) {
        t->gpuHandle = 0;
        t->gpuContext = 0;
    }
    // Rebuilds on a new size or context, and also when the texture's handle is no longer the one
    // attached, as drawing would then go into a texture nobody shows.
    if (!rt.fbo || rt.width != w || rt.height != h || rt.context != context || rt.color != t->gpuHandle) {
        // The colour texture belongs to the Texture (it frees it when it dies); the target keeps the rest.
        if (t->gpuHandle) gpu::QueueDelete(gpu::HandleKind::Texture, t->gpuHandle, context);
        // Clearing both fields makes Release leave the queued texture alone and Ensure create a
        // new one. Only afterwards is the target marked external, which hands the colour texture
        // to the Texture.
        rt.external = false;
        rt.color = 0;
        rt.Release();
        if (!rt.Ensure(w, h, 0, true, context)) return nullptr;
        rt.external = true;
        t->gpuHandle = rt.color;
        t->gpuContext = context;
        t->gpuVersion = t->version;
    }
    return &rt;
}

void Renderer::Impl::MakeBuiltins() {
    terrainMaterial.name = "terrain";
    terrainMaterial.vertexColors = true;
    lineMaterial.name = "line";
    lineMaterial.lit = false;
    lineMaterial.vertexColors = true;
    particleMaterial.name = "particle";
    particleMaterial.lit = false;
    particleMaterial.transparent = true;

    white = Texture::Make(1, 1, Color::white());
    white->name = "white";

    // Tileable noise: red holds smooth fractal noise (ground grain), green and blue its slopes (ripples).
    const int n = 128;
    // Red is the height, and green and blue are centred on 0.5, meaning flat. Four octaves from 8
    // cells give periods 8, 16, 32 and 64, so the finest cell is 2 pixels wide.
    noise = Texture::Make(n, n, Color::black());
    noise->name = "noise";
    noise->repeat = true;
    noise->mipmaps = false;  // grain and ripples fade out with distance before they would shimmer
    std::vector<float> field = FractalNoise(n, 8, 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Wraps the neighbours around the edges, -1 to 127 and 128 to 0, so the slopes tile as
            // the heights do.
            auto at = [&](int i, int j) { return field[static_cast<size_t>(((j + n) % n) * n + (i + n) % n)]; };
            float v = at(x, y);
            // The difference of the two neighbours times 8: heights 0.53 and 0.50 give 0.24,
            // stored as 0.74. Differences beyond 0.0625 either way hit the clamp.
            float gx = (at(x + 1, y) - at(x - 1, y)) * 8.0f, gy = (at(x, y + 1) - at(x, y - 1)) * 8.0f;
            noise->SetPixel(x, y, {v, Mathf::Clamp01(0.5f + gx), Mathf::Clamp01(0.5f + gy), 1});
        }

    // Clouds: coarser fractal noise, sampled once per sky pixel without mipmaps (they fade out towards
    // the horizon, where mipmaps would matter).
    const int cn = 128;
    clouds = Texture::Make(cn, cn, Color::black());
    clouds->name = "clouds";
    clouds->repeat = true;
    clouds->mipmaps = false;
    std::vector<float> cloudField = FractalNoise(cn, 4, 5);
    for (int y = 0; y < cn; ++y)
        for (int x = 0; x < cn; ++x) {
            float v = cloudField[static_cast<size_t>(y * cn + x)];
            clouds->SetPixel(x, y, {v, v, v, 1});
        }

    // Soft round particle.
    const int d = 32;
    softDot = Texture::Make(d, d, Color::clear());
    softDot->name = "particle";
    for (int y = 0; y < d; ++y)
        for (int x = 0; x < d; ++x) {
            // Measures from pixel centres, so the dot is symmetric: x = 0 gives -0.96875 and x =
            // 31 gives +0.96875.
            float dx = (static_cast<float>(x) + 0.5f) / d * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / d * 2 - 1;
            float a = Mathf::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
            // White is written even where alpha is 0, so filtering at the rim doesn't mix in a
            // dark colour. Alpha is 1 near the centre, 0.5 halfway out and 0 from the circle
            // outwards.
            softDot->SetPixel(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
        }

    // Far-tree silhouette: a white crown (tinted per tree) over a brown trunk, cut out by alpha.
    const int ts = 64;
    treeSprite = Texture::Make(ts, ts, Color::clear());
    treeSprite->name = "tree billboard";
    for (int y = 0; y < ts; ++y)
        for (int x = 0; x < ts; ++x) {
            float u = (static_cast<float>(x) + 0.5f) / ts, v = (static_cast<float>(y) + 0.5f) / ts;
            // Half the crown's width: 0.475 at its base (v = 0.12), 0.2375 at v = 0.56 and 0 at
            // the top. The crown is tested before the trunk, so it wins where their heights
            // overlap.
            float half = 0.5f * (1.0f - (v - 0.12f) / 0.88f) * 0.95f;  // crown narrows upwards
            if (v > 0.12f && std::fabs(u - 0.5f) < half) {
                // Brightness varies from 0.75 to 1 in blocks of 4 x 4 pixels, which breaks up the
                // flat shape.
                float shade = 0.75f + 0.25f * Lattice(x / 4, y / 4, 16);
                treeSprite->SetPixel(x, y, {shade, shade, shade, 1});
            } else if (v <= 0.16f && std::fabs(u - 0.5f) < 0.05f) {
                treeSprite->SetPixel(x, y, {0.4f, 0.28f, 0.18f, 1});
            }
        }

    // Grass tuft: a few tapering blades.
    const int gs = 32;
    grassSprite = Texture::Make(gs, gs, Color::clear());
    grassSprite->name = "grass";
    // Each blade is its foot's x, its sideways lean and its height, as fractions of the picture.
    const float blades[][3] = {{0.2f, 0.12f, 0.8f}, {0.38f, -0.05f, 1.0f}, {0.5f, 0.02f, 0.9f}, {0.62f, 0.08f, 0.95f}, {0.8f, -0.1f, 0.75f}};
    for (const auto& b : blades)
        for (int y = 0; y < gs; ++y) {
            float v = (static_cast<float>(y) + 0.5f) / gs;
            if (v > b[2]) continue;
            // The lean grows with the square of the height, so blades leave the ground upright and
            // bend near the tip. The first one starts at 0.2 and ends at 0.2 + 0.12 * 0.64, about
            // 0.277.
            float cx = b[0] + b[1] * v * v;
            // Half the blade's width, from 0.058 at the foot down to 0.008 at the tip.
            float w = 0.05f * (1.0f - v / b[2]) + 0.008f;
            for (int x = 0; x < gs; ++x) {
                float u = (static_cast<float>(x) + 0.5f) / gs;
                if (std::fabs(u - cx) < w) grassSprite->SetPixel(x, y, {0.75f + 0.25f * v, 0.8f + 0.2f * v, 0.7f, 1});
            }
        }

    skyDome = Primitives::Sphere(1.0f, 24, 12);
    skyDome->name = "sky dome";
    UploadMesh(*skyDome);

    // Near trees: a trunk (alpha 0: keeps its colour) under two crown cones (alpha 1: tinted per tree).
    treeMesh = std::make_shared<Mesh>("tree");
    Color trunk{0.36f, 0.25f, 0.16f, 0.0f};
    Color crown{1, 1, 1, 1};
    Color crownLower{0.85f, 0.88f, 0.85f, 1};
    auto stem = Primitives::Cylinder(0.18f, 2.0f, 6, false);
    auto lower = Primitives::Cone(1.5f, 4.2f, 8, true);
    auto upper = Primitives::Cone(1.05f, 3.4f, 8, true);
    treeMesh->Append(*stem, Mat4::Translate({0, 1.0f, 0}), &trunk);
    treeMesh->Append(*lower, Mat4::Translate({0, 1.6f, 0}), &crownLower);
    treeMesh->Append(*upper, Mat4::Translate({0, 3.9f, 0}), &crown);
    treeMesh->MarkChanged();
    // The upload has to come first: it creates the two buffers that treeVao refers to just below.
    UploadMesh(*treeMesh);
    glGenVertexArrays(1, &treeVao);
    // A second vertex array over the tree mesh's own buffers, with the per-instance attributes
    // added. The mesh's own array stays as it is for ordinary drawing.
    glBindVertexArray(treeVao);
    glBindBuffer(GL_ARRAY_BUFFER, treeMesh->gpu().vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, treeMesh->gpu().ibo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<const void*>(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<const void*>(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<const void*>(offsetof(GpuVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex), reinterpret_cast<const void*>(offsetof(GpuVertex, color)));
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    for (int i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(static_cast<GLuint>(4 + i));
        glVertexAttribPointer(static_cast<GLuint>(4 + i), 4, GL_FLOAT, GL_FALSE, 48,
                              reinterpret_cast<const void*>(static_cast<uintptr_t>(16 * i)));
        glVertexAttribDivisor(static_cast<GLuint>(4 + i), 1);
    }
    glBindVertexArray(0);
}

// ---------------------------------------------------------------------------------------------
// The frame

void Renderer::Impl::Frame() {
    // Counters start again each frame; uploads made between frames, for an icon for example, are
    // wiped here.
    stats = RenderStats{};
    gpu::FlushDeletes();
    auto& settings = engine.settings;
    quality = QualityProfile::ForLevel(settings.qualityLevel);
    const int screenW = std::max(settings.screenWidth, 1), screenH = std::max(settings.screenHeight, 1);

    // Clears obey the scissor box and the write masks, so state left over from earlier drawing
    // would limit them. The winding must agree with the meshes, or culling would remove the wrong
    // side.
    glFrontFace(GL_CW);  // clockwise front faces in our left-handed space
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    // Cameras in ascending depth; those drawing into textures go first so the screen can show them.
    RenderWorld& world = engine.Global<RenderWorld>();
    // A copy, so sorting doesn't disturb the order in which cameras registered.
    cameraOrder.assign(world.cameras.begin(), world.cameras.end());
    // Insertion sort: stable, and unlike std::stable_sort it never allocates.
    for (size_t i = 1; i < cameraOrder.size(); ++i) {
        Camera* c = cameraOrder[i];
        auto before = [](const Camera* a, const Camera* b) {
            bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
            return ta != tb ? ta : a->depth < b->depth;
        };
        size_t j = i;
        // Moves a camera forward only past ones that must strictly follow it, so equal depths keep
        // their order. Screen cameras of depth 1 and 0 and a texture camera of depth 5 end up as
        // 5, 0, 1.
        for (; j > 0 && before(c, cameraOrder[j - 1]); --j) cameraOrder[j] = cameraOrder[j - 1];
        cameraOrder[j] = c;
    }

    for (Camera* cam : cameraOrder) {
        if (!cam->targetTexture) continue;
        RenderTarget* rt = TargetForTexture(cam->targetTexture);
        if (rt) RenderCamera(*cam, rt->fbo, 1.0f);
    }

    // The 3D image: straight to the screen at full size, else into a scaled or multisampled buffer.
    float scale = quality.renderScale;
    int samples = quality.msaaSamples;
    if (samples > 0) {
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        samples = std::min(samples, static_cast<int>(maxSamples));
        // A multisampled image can be resolved only between rectangles of equal size, so
        // multisampling and scaled rendering exclude each other.
        scale = 1.0f;
    }
    bool offscreen = scale < 0.999f || samples > 1;
    GLuint sceneFbo = 0;
    if (offscreen) {
        int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(screenW) * scale)));
        int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(screenH) * scale)));
        if (sceneTarget.Ensure(w, h, samples > 1 ? samples : 0, true, context)) {
            sceneFbo = sceneTarget.fbo;
            // Recomputed from the rounded width so that viewports fit the buffer: 1366 pixels at
            // 0.75 round to 1025, which makes the real scale about 0.7504.
            scale = static_cast<float>(w) / static_cast<float>(screenW);
        } else {
            // If the buffer can't be made, the scene goes straight to the window at full size.
            offscreen = false;
            scale = 1.0f;
        }
    } else {
        scale = 1.0f;
        sceneTarget.Release();
    }

    // Bound again because the texture cameras and Ensure have changed it. The clear covers the
    // whole image, so areas outside every camera's rectangle come out black.
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glViewport(0, 0, offscreen ? sceneTarget.width : screenW, offscreen ? sceneTarget.height : screenH);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    for (Camera* cam : cameraOrder)
        if (!cam->targetTexture) RenderCamera(*cam, sceneFbo, scale);

    if (offscreen) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Blits are clipped by the scissor box as well.
        glDisable(GL_SCISSOR_TEST);
        // A resolve copies one to one, so nearest is enough; a smaller image is stretched and gets
        // linear filtering.
        glBlitFramebuffer(0, 0, sceneTarget.width, sceneTarget.height, 0, 0, screenW, screenH, GL_COLOR_BUFFER_BIT,
                          sceneTarget.samples > 0 ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // Runs after the copy and at window size, so neither step is affected by the scene's scale.
    DrawFrames(screenW, screenH);
    DrawUI(screenW, screenH);

    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
}

// Turns a camera into a View, with its pixel rectangle multiplied by the target's scale: x 480 and
// width 960 at 0.75 become 360 and 720. A camera smaller than a pixel is counted in the stats but
// not drawn.
void Renderer::Impl::RenderCamera(Camera& cam, GLuint fbo, float scale) {
    ++stats.cameras;
    Rect r = cam.pixelRect();
    if (r.width < 1 || r.height < 1) return;
    View v;
    const Transform* t = cam.transform();
    v.position = t->position();
    Quat rot = t->rotation();
    v.forward = rot * Vec3::forward();
    v.right = rot * Vec3::right();
    v.up = rot * Vec3::up();
    v.view = cam.worldToCameraMatrix();
    v.proj = cam.projectionMatrix();
    // Projection times view, so a point passes through the view matrix first.
    v.viewProj = v.proj * v.view;
    v.frustum = Frustum::FromMatrix(v.viewProj);
    v.fbo = fbo;
    v.viewport[0] = static_cast<int>(std::lround(r.x * scale));
    v.viewport[1] = static_cast<int>(std::lround(r.y * scale));
    v.viewport[2] = std::max(1, static_cast<int>(std::lround(r.width * scale)));
    v.viewport[3] = std::max(1, static_cast<int>(std::lround(r.height * scale)));
    v.clear = cam.clearFlags;
    v.background = cam.backgroundColor;
    v.cullingMask = cam.cullingMask;
    // A skybox on the camera itself takes precedence over the active one.
    v.sky = cam.GetComponent<Skybox>();
    if (!v.sky) v.sky = Skybox::Active();
    // Outlines are left out for cameras that draw into textures.
    v.outlines = cam.outlines && !cam.targetTexture;
    v.fog = engine.settings.fog;
    v.pixelScale = scale;
    RenderView(v);
}

// Fills the uniform block for one view. The buffer is shared by all views, so this has to run
// before each view's draws. Spare fourth components carry scalars: the time beside the camera
// position and the intensity beside the light direction.
void Renderer::Impl::FillFrameUniforms(const View& v) {
    FrameUniforms u{};
    std::memcpy(u.viewProj, v.viewProj.data(), sizeof(u.viewProj));
    CopyVec4(u.cameraPos, v.position.x, v.position.y, v.position.z, static_cast<float>(engine.time.time));
    CopyVec4(u.cameraRight, v.right.x, v.right.y, v.right.z, 0);
    CopyVec4(u.cameraUp, v.up.x, v.up.y, v.up.z, 0);
    CopyVec4(u.cameraFwd, v.forward.x, v.forward.y, v.forward.z, 0);
    const auto& s = engine.settings;
    Color ambient = s.ambientLight;
    if (const IconOptions* icon = v.iconLight) {
        // A direction too short to normalise falls back to straight down.
        Vec3 d = icon->lightDirection.sqrMagnitude() > 1e-8f ? icon->lightDirection.normalized() : Vec3::down();
        CopyVec4(u.lightDir, d.x, d.y, d.z, icon->lightIntensity);
        CopyVec4(u.lightColor, icon->lightColor.r, icon->lightColor.g, icon->lightColor.b, 1);
        ambient = icon->ambient;
    } else if (const Light* l = Light::Main()) {
        Vec3 d = l->transform()->forward();
        CopyVec4(u.lightDir, d.x, d.y, d.z, l->intensity);
        CopyVec4(u.lightColor, l->color.r, l->color.g, l->color.b, 1);
    } else {
        // With no light the intensity is 0, and a valid direction is still supplied so that
        // shaders don't normalise a zero vector.
        CopyVec4(u.lightDir, 0, -1, 0, 0);
        CopyVec4(u.lightColor, 0, 0, 0, 1);
    }
    CopyVec4(u.ambient, ambient.r, ambient.g, ambient.b, 1);
    CopyVec4(u.fogColor, s.fogColor.r, s.fogColor.g, s.fogColor.b, 1);
    // 0 means no fog, 1 linear, 2 exponential and 3 the remaining mode. The shaders must read the
    // same codes.
    float mode = 0;
    if (v.fog) mode = s.fogMode == FogMode::Linear ? 1.0f : (s.fogMode == FogMode::Exponential ? 2.0f : 3.0f);
    CopyVec4(u.fogParams, mode, s.fogDensity, s.fogStartDistance, s.fogEndDistance);
    glBindBuffer(GL_UNIFORM_BUFFER, frameUbo);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(u), &u);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, frameUbo);
}

void Renderer::Impl::RenderView(const View& v) {
    glBindFramebuffer(GL_FRAMEBUFFER, v.fbo);
    glViewport(v.viewport[0], v.viewport[1], v.viewport[2], v.viewport[3]);
    glScissor(v.viewport[0], v.viewport[1], v.viewport[2], v.viewport[3]);
    // The viewport doesn't limit glClear but the scissor box does, so a camera covering part of
    // the image leaves its neighbours' pixels alone.
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    switch (v.clear) {
        case CameraClearFlags::Skybox:
            // Colour isn't cleared because the sky is painted over the background later.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::SolidColor:
            glClearColor(v.background.r, v.background.g, v.background.b, v.background.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }
    FillFrameUniforms(v);
    Collect(v);
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets geometry at exactly the cleared depth pass, and also a second draw of the
    // same surface.
    glDepthFunc(GL_LEQUAL);
    // Opaque surfaces go first so that the sky is rejected by depth where they cover it.
    // Transparent ones come after the sky, since they blend with whatever is already there.
    DrawOpaque(v);
    if (v.world) DrawTerrainFoliage(v);
    if (v.clear == CameraClearFlags::Skybox) DrawSky(v);
    DrawTransparent(v);
    if (v.outlines) DrawOutlines(v);
    glDisable(GL_SCISSOR_TEST);
}

// ---------------------------------------------------------------------------------------------
// Icons

std::shared_ptr<Texture> Renderer::Impl::Icon(GameObject& model, const IconOptions& o) {
    // Draws a model's meshes alone, framed to fit, and reads the picture back into a new texture.
    // With no drawable mesh or no render target the transparent texture is returned.
    const int size = std::max(o.size, 1);
    std::vector<MeshRenderer*> parts;
    for (MeshRenderer* r : model.GetComponentsInChildren<MeshRenderer>(o.includeInactive))
        if (r->mesh && r->material) parts.push_back(r);
    auto icon = Texture::Make(size, size, Color::clear());
    icon->name = "Icon " + model.name;
    if (parts.empty()) return icon;

    Bounds b = parts[0]->worldBounds();
    for (MeshRenderer* r : parts) b.Encapsulate(r->worldBounds());
    // Half the diagonal of the bounds, that is, a sphere around the whole model. The minimum keeps
    // the distance above zero for a model without extent.
    float radius = std::max(b.extents.magnitude(), 1e-3f);
    Vec3 dir = o.viewDirection.sqrMagnitude() > 1e-8f ? o.viewDirection.normalized() : Vec3::forward();
    // The distance at which the view cone just touches that sphere, stretched by the padding.
    // Radius 1, padding 1 and a 30 degree field of view give 1 / sin 15, about 3.86.
    float distance = radius * o.padding / std::sin(o.fieldOfView * 0.5f * kDeg2Rad);

    View v;
    v.position = b.center - dir * distance;
    // Looking almost straight up or down, the usual up vector would be parallel to the view, so
    // forward takes its place.
    Quat rot = Quat::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vec3::forward() : Vec3::up());
    v.forward = rot * Vec3::forward();
    v.right = rot * Vec3::right();
    v.up = rot * Vec3::up();
    v.view = Mat4::TRS(v.position, rot, Vec3::one()).Inverse();
    // Near and far lie 1.5 radii either side of the centre, about 2.36 and 5.36 in that example.
    // The floor keeps the near plane in front of the camera.
    float nearClip = std::max(distance - radius * 1.5f, 0.01f);
    v.proj = Mat4::Perspective(o.fieldOfView, 1.0f, nearClip, distance + radius * 1.5f);
    v.viewProj = v.proj * v.view;
    v.frustum = Frustum::FromMatrix(v.viewProj);
    v.clear = CameraClearFlags::SolidColor;
    v.background = o.background;
    v.fog = false;
    v.world = false;
    // These two pointers lead to a local and a parameter, which is fine because RenderView
    // finishes before this method returns.
    v.only = &parts;
    v.iconLight = &o;

    // Multisampled for smooth edges, then resolved into a plain target to read back.
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    int samples = std::min(4, static_cast<int>(maxSamples));
    RenderTarget ms, resolved;
    // The resolved target receives just the colour, so it needs no depth. If multisampling isn't
    // available, ms becomes a plain target and the blit a simple copy.
    bool ok = resolved.Ensure(size, size, 0, false, context);
    if (ok && samples > 1) ok = ms.Ensure(size, size, samples, true, context);
    if (ok && samples <= 1) ok = ms.Ensure(size, size, 0, true, context);
    if (!ok) {
        ms.Release();
        resolved.Release();
        return icon;
    }
    v.fbo = ms.fbo;
    v.viewport[2] = size;
    v.viewport[3] = size;
    // Set here as well because an icon can be asked for before the first Frame has run.
    glFrontFace(GL_CW);
    RenderView(v);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, ms.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved.fbo);
    glBlitFramebuffer(0, 0, size, size, 0, 0, size, size, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Pixels can't be read directly from a multisampled framebuffer, hence the resolved copy. GL
    // delivers the bottom row first.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, icon->pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ms.Release();
    resolved.Release();
    // The pixels were written directly into the array, so the texture has to be told that they
    // changed.
    icon->MarkChanged();
    return icon;
}

}  // namespace tl
