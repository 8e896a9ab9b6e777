// What goes over the 3D image: the outline glow, picture-in-picture frames and the interface.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/RendererImpl.h"

namespace tl {

// ---------------------------------------------------------------------------------------------
// Outline glow: marked objects' silhouettes into a half-size mask, blurred, then laid over the view
// wherever the blur reaches outside the silhouette.

void Renderer::Impl::DrawOutlines(const View& v) {
    // Gathers the mesh renderers under each outlined object, bounds them on screen, draws them
    // flat into the mask, blurs that, then blends the result into v.fbo. It sets scissor
    // rectangles but leaves turning the scissor test on to its caller.
    RenderWorld& world = engine.Global<RenderWorld>();
    if (world.outlines.empty()) return;
    outlined.clear();
    float strength = 0, reach = 0;
    for (const Outline* o : world.outlines) {
        // Only the layer of the object carrying the Outline is tested, not those of its children.
        // The & 31 keeps the shift in range: layer 5 tests bit 5 of the mask.
        if (!((v.cullingMask >> (o->gameObject()->layer & 31)) & 1u)) continue;
        walk.clear();
        walk.push_back(o->transform());
        // Depth-first walk with an explicit stack. Children are pushed only after the active
        // check, so an inactive object drops its whole subtree. A renderer below two Outlines is
        // listed twice, and the later colour overwrites the earlier in the mask.
        while (!walk.empty()) {
            Transform* t = walk.back();
            walk.pop_back();
            GameObject* go = t->gameObject();
            if (!go->activeInHierarchy()) continue;
            for (const auto& c : go->components())
                if (auto* mr = dynamic_cast<MeshRenderer*>(c.get()); mr && mr->enabled() && mr->mesh && mr->material)
                    outlined.emplace_back(mr, o);
            for (Transform* child : t->children()) walk.push_back(child);
        }
        // One blur and one composite serve all outlines of the view, so the strongest and the
        // widest settings win; only the colour stays per object.
        strength = std::max(strength, o->intensity * o->color.a);
        reach = std::max(reach, o->width);
    }
    if (outlined.empty()) return;

    // Where on screen the glow can be, so the composite touches only those pixels.
    const int vx = v.viewport[0], vy = v.viewport[1], vw = v.viewport[2], vh = v.viewport[3];
    // The box starts inside out, so the first projected corner sets all four edges.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool any = false, behind = false;
    for (const auto& [mr, o] : outlined) {
        Bounds b = mr->worldBounds();
        if (!v.frustum.Intersects(b)) continue;
        any = true;
        // The bits of k pick min or max per axis: k = 5 (binary 101) is max x, min y, max z.
        for (int k = 0; k < 8; ++k) {
            Vec3 corner{k & 1 ? b.max().x : b.min().x, k & 2 ? b.max().y : b.min().y, k & 4 ? b.max().z : b.min().z};
            Vec4 clip = v.viewProj * Vec4(corner, 1);
            // At or behind the eye plane the divide by w would give a meaningless position, so
            // such a corner makes the rectangle fall back to the whole viewport.
            if (clip.w <= 1e-4f) {
                behind = true;
                continue;
            }
            // From -1..1 to pixels counted from the viewport's own corner: with vw = 800, clip.x /
            // clip.w = 0.5 gives 0.75 * 800 = 600. The viewport offset is added only for the final
            // scissor.
            float sx = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(vw), sy = (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(vh);
            x0 = std::min(x0, sx), y0 = std::min(y0, sy), x1 = std::max(x1, sx), y1 = std::max(y1, sy);
        }
    }
    if (!any) return;
    // Room for the blur around the silhouette: a reach of 4 at pixelScale 1 pads by 10 pixels on
    // each side.
    float pad = reach * v.pixelScale * 2.0f + 2.0f;
    int sx0 = behind ? 0 : std::clamp(static_cast<int>(std::floor(x0 - pad)), 0, vw);
    int sy0 = behind ? 0 : std::clamp(static_cast<int>(std::floor(y0 - pad)), 0, vh);
    int sx1 = behind ? vw : std::clamp(static_cast<int>(std::ceil(x1 + pad)), 0, vw);
    int sy1 = behind ? vh : std::clamp(static_cast<int>(std::ceil(y1 + pad)), 0, vh);
    if (sx1 <= sx0 || sy1 <= sy0) return;

    // At least one pixel a side, since a viewport one pixel wide would halve to zero.
    const int mw = std::max(vw / 2, 1), mh = std::max(vh / 2, 1);
    if (!maskTarget.Ensure(mw, mh, 0, false, context) || !blurA.Ensure(mw, mh, 0, false, context) ||
        !blurB.Ensure(mw, mh, 0, false, context))
        return;

    // With depth testing off the silhouettes are complete even where other objects stand in front,
    // and without blending each colour lands in the mask unchanged.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindFramebuffer(GL_FRAMEBUFFER, maskTarget.fbo);
    glViewport(0, 0, mw, mh);
    // The +2 makes up for what the integer halving drops: 101..204 becomes start 50 and width 51 +
    // 2, ending at 103, past the 102 needed.
    glScissor(sx0 / 2, sy0 / 2, (sx1 - sx0) / 2 + 2, (sy1 - sy0) / 2 + 2);
    // Zero alpha means no silhouette here. The clears of the blur targets below reuse this clear
    // colour.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    UseProgram(mask.program.id());
    for (const auto& [mr, o] : outlined) {
        // The upload comes first because the index count is read from the mesh's GPU data.
        UploadMesh(*mr->mesh);
        if (mr->mesh->gpu().indexCount == 0) continue;
        Mat4 mvp = v.viewProj * mr->transform()->localToWorldMatrix();
        glUniformMatrix4fv(mask.mvp, 1, GL_FALSE, mvp.data());
        glUniform4f(mask.color, o->color.r, o->color.g, o->color.b, 1.0f);
        glBindVertexArray(mr->mesh->gpu().vao);
        glDrawElements(GL_TRIANGLES, mr->mesh->gpu().indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.triangles += mr->mesh->gpu().indexCount / 3;
    }

    // Separable blur, reaching about `reach` screen pixels.
    UseProgram(blur.program.id());
    glBindVertexArray(emptyVao);
    glActiveTexture(GL_TEXTURE0);
    // The reach is turned into half-size mask pixels and then into a sample spacing, never below
    // half a texel. A reach of 6.46 at pixelScale 1 gives 3.23 / 3.23 = 1 texel.
    float texels = std::max(reach * v.pixelScale * 0.5f / 3.23f, 0.5f);
    GLuint source = maskTarget.color;
    int passes = quality.outlineBlur ? 2 : 1;
    // Each pass goes sideways into blurA, then upright into blurB. The second pass starts from
    // blurB, which is free to read while blurA is written, so the result ends in blurB for either
    // pass count.
    for (int pass = 0; pass < passes; ++pass) {
        glBindFramebuffer(GL_FRAMEBUFFER, blurA.fbo);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindTexture(GL_TEXTURE_2D, source);
        glUniform2f(blur.step, texels / static_cast<float>(mw), 0);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindFramebuffer(GL_FRAMEBUFFER, blurB.fbo);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindTexture(GL_TEXTURE_2D, blurA.color);
        glUniform2f(blur.step, 0, texels / static_cast<float>(mh));
        glDrawArrays(GL_TRIANGLES, 0, 3);
        source = blurB.color;
        stats.drawCalls += 2;
    }

    glBindFramebuffer(GL_FRAMEBUFFER, v.fbo);
    glViewport(vx, vy, vw, vh);
    // Back to full-size pixels of the target framebuffer, so the viewport's offset goes on top of
    // the rectangle.
    glScissor(vx + sx0, vy + sy0, sx1 - sx0, sy1 - sy0);
    UseProgram(glow.program.id());
    glUniform1f(glow.strength, strength * (passes == 2 ? 2.5f : 2.0f));
    // The composite needs both images: the sharp mask on unit 0 and the blurred one on unit 1.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, maskTarget.color);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, blurB.color);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    // Puts back depth testing, depth writes and texture unit 0 for the passes that follow. Face
    // culling stays off, so later draws have to set it themselves.
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glActiveTexture(GL_TEXTURE0);
}

// ---------------------------------------------------------------------------------------------
// Screen space

void Renderer::Impl::BeginScreenSpace(int screenW, int screenH) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenW, screenH);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The program, vertex array and texture unit set from here on stay bound: DrawScreenRect and
    // DrawUI rely on them and bind only buffers and textures.
    UseProgram(ui.program.id());
    glUniform2f(ui.screen, static_cast<float>(screenW), static_cast<float>(screenH));
    glBindVertexArray(uiVao);
    glActiveTexture(GL_TEXTURE0);
}

// Fills a rectangle with one colour as two triangles. BeginScreenSpace must have run first; the
// contents of uiVbo are replaced, so nothing uploaded there earlier survives.
void Renderer::Impl::DrawScreenRect(Rect r, Color c) {
    rectVertices.clear();
    const Vec2 corners[6] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.x, r.y}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
    // All six vertices sample the same point of the texture, which keeps the fill flat.
    for (const Vec2& p : corners) rectVertices.push_back({p, {0.5f, 0.5f}, c});
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(rectVertices.size() * sizeof(UIVertex)), rectVertices.data(), GL_STREAM_DRAW);
    glBindTexture(GL_TEXTURE_2D, TextureHandle(white.get()));
    glUniform1f(ui.alphaTexture, 0.0f);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++stats.drawCalls;
}

// Draws a border just inside the pixel rectangle of each camera that asks for one, skipping
// cameras that render to a texture.
void Renderer::Impl::DrawFrames(int screenW, int screenH) {
    bool begun = false;
    for (const Camera* cam : cameraOrder) {
        if (!cam->drawFrame || cam->targetTexture) continue;
        // Screen-space state is set up at the first frame found, so without any frames no GL state
        // changes.
        if (!begun) {
            BeginScreenSpace(screenW, screenH);
            glDisable(GL_SCISSOR_TEST);
            begun = true;
        }
        Rect r = cam->pixelRect();
        float w = std::max(cam->frameWidth, 1.0f);
        Color c = cam->frameColor;
        // The side strips leave out the corners, so a translucent colour is not blended twice
        // there. A 200 x 100 rectangle with w = 4 gets two strips of 200 x 4 and two of 4 x 92.
        DrawScreenRect({r.x, r.y, r.width, w}, c);
        DrawScreenRect({r.x, r.yMax() - w, r.width, w}, c);
        DrawScreenRect({r.x, r.y + w, w, r.height - 2 * w}, c);
        DrawScreenRect({r.xMax() - w, r.y + w, w, r.height - 2 * w}, c);
    }
}

void Renderer::Impl::DrawUI(int screenW, int screenH) {
    UIDrawRegistry& registry = engine.Global<UIDrawRegistry>();
    // The hook runs before the lists are looked at, so what it adds is drawn in this same frame.
    if (registry.prepare) registry.prepare();
    if (registry.lists.empty()) return;
    uiOrder.assign(registry.lists.begin(), registry.lists.end());
    // Insertion sort on a copy, leaving the registry's own order alone. The strict < keeps lists
    // of equal sortOrder in registry order.
    for (size_t i = 1; i < uiOrder.size(); ++i) {  // stable, allocation-free
        const UIDrawList* l = uiOrder[i];
        size_t j = i;
        for (; j > 0 && l->sortOrder < uiOrder[j - 1]->sortOrder; --j) uiOrder[j] = uiOrder[j - 1];
        uiOrder[j] = l;
    }
    BeginScreenSpace(screenW, screenH);
    for (const UIDrawList* list : uiOrder) {
        if (!list || list->commands.empty() || list->indices.empty() || list->vertices.empty()) continue;
        // The largest index is checked before upload, since the GPU would otherwise fetch past the
        // vertex buffer. The error is logged once, while the list is skipped each time.
        uint32_t maxIndex = 0;
        for (uint32_t i : list->indices) maxIndex = std::max(maxIndex, i);
        if (maxIndex >= list->vertices.size()) {
            if (!warnedUiIndices) Debug::LogError("UI draw list: an index points past its vertices; list skipped");
            warnedUiIndices = true;
            continue;
        }
        ++stats.uiLists;
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->vertices.size() * sizeof(UIVertex)), list->vertices.data(), GL_STREAM_DRAW);
        // This binding is recorded in the bound vertex array, so uiVao has to be current here.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->indices.size() * sizeof(uint32_t)), list->indices.data(), GL_STREAM_DRAW);
        for (const UIDrawCommand& cmd : list->commands) {
            // Widening to size_t before adding keeps a large firstIndex from wrapping round and
            // passing the range check.
            if (cmd.indexCount == 0 || static_cast<size_t>(cmd.firstIndex) + cmd.indexCount > list->indices.size()) continue;
            // A clip width of zero or less means no clipping; a positive width with no height
            // means nothing to draw.
            if (cmd.clip.width > 0) {
                if (cmd.clip.height <= 0) continue;
                glEnable(GL_SCISSOR_TEST);
                // Rounded outwards so partly covered pixels stay: x from 10.4 to 15.6 gives start
                // 10 and width 6. The values go to glScissor unflipped, so y counts up from the
                // bottom of the window.
                int x = static_cast<int>(std::floor(cmd.clip.x)), y = static_cast<int>(std::floor(cmd.clip.y));
                int w = static_cast<int>(std::ceil(cmd.clip.xMax())) - x, h = static_cast<int>(std::ceil(cmd.clip.yMax())) - y;
                glScissor(x, y, std::max(w, 0), std::max(h, 0));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            glBindTexture(GL_TEXTURE_2D, TextureHandle(cmd.texture));
            glUniform1f(ui.alphaTexture, cmd.alphaTexture ? 1.0f : 0.0f);
            // The offset is in bytes: firstIndex 6 starts at byte 24.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<uintptr_t>(cmd.firstIndex) * sizeof(uint32_t)));
            ++stats.drawCalls;
            stats.triangles += static_cast<int>(cmd.indexCount / 3);
        }
    }
    // Depth testing and depth writes remain off, as BeginScreenSpace left them.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

}  // namespace tl
