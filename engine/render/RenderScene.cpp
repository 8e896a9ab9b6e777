// The 3D passes: collecting and sorting a view, meshes, terrain foliage, sky, water, particles, lines.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/RendererImpl.h"
#include "engine/render/Shaders.h"
#include "engine/render/Skybox.h"
#include "engine/render/Terrain.h"
#include "engine/render/WaterSurface.h"

namespace tl {

namespace {

// Base values of the sort key; a material's renderQueue is added to the opaque or transparent
// base, and lower keys draw first.
constexpr int kOpaqueQueue = 2000;
constexpr int kWaterQueue = 2900;  // before other transparent things: it lies under them
constexpr int kTransparentQueue = 3000;

// Tests the object's layer bit in the view's mask. Only the low five bits of the layer count, so
// layer 33 would test bit 1.
bool OnLayer(const View& v, const GameObject* go) { return ((v.cullingMask >> (go->layer & 31)) & 1u) != 0; }

// Shader variants can lack a uniform, whose location is then negative; the colour is skipped in
// that case.
void SetColor(int loc, Color c) {
    if (loc >= 0) glUniform4f(loc, c.r, c.g, c.b, c.a);
}

// Appends one instance of 12 floats: position, w, colour, extra. Callers give w and extra
// different meanings: tree models pass height and width scales, billboards a size, and particles
// also a direction and a stretch length. The order has to match the attribute layout of the
// instanced vertex arrays.
void PushInstance(std::vector<float>& out, Vec3 p, float w, Color c, Vec4 extra) {
    const float v[12] = {p.x, p.y, p.z, w, c.r, c.g, c.b, c.a, extra.x, extra.y, extra.z, extra.w};
    out.insert(out.end(), v, v + 12);
}

// A stable hash of an index in [0, 1), to thin out grass the same way every frame.
float IndexHash(size_t i) {
    // Unsigned arithmetic wraps by definition, so the same index hashes alike on every platform.
    // Index 0 gives 0.
    uint32_t h = static_cast<uint32_t>(i) * 2654435761u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    // Only 24 bits are kept: a float holds them exactly, so the quotient can't round up to 1.
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0x1000000);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Programs

StandardProgram* Renderer::Impl::Standard(unsigned flags) {
    // The mask works as a bounds check only while kStdVariants is a power of two.
    StandardProgram& p = standard[flags & (kStdVariants - 1)];
    if (p.program.valid()) return &p;
    // A variant is built on first use. After a failed build, tried stays set and later calls
    // return null at once instead of compiling again each frame, so callers must handle null.
    if (p.tried) return nullptr;
    p.tried = true;
    std::string defines;
    if (flags & kStdLit) defines += "#define LIT 1\n";
    if (flags & kStdTexture) defines += "#define TEXTURE 1\n";
    if (flags & kStdVertexColor) defines += "#define VERTEX_COLOR 1\n";
    if (flags & kStdAlphaTexture) defines += "#define ALPHA_TEXTURE 1\n";
    if (flags & kStdCutout) defines += "#define CUTOUT 1\n";
    if (flags & kStdDetail) defines += "#define DETAIL 1\n";
    if (flags & kStdInstanced) defines += "#define INSTANCED 1\n";
    if (flags & kStdAdditive) defines += "#define ADDITIVE 1\n";
    if (flags & kStdPixelLit) defines += "#define PIXEL_LIT 1\n";
    if (!p.program.Build("standard", es, defines, shaders::kStandardVS, shaders::kStandardFS)) return nullptr;
    // Uniforms that a variant compiles out come back negative, which SetMaterialUniforms checks
    // for before the costlier or optional ones.
    p.model = p.program.Uniform("u_model");
    p.normalMatrix = p.program.Uniform("u_normalMatrix");
    p.uvTransform = p.program.Uniform("u_uvTransform");
    p.color = p.program.Uniform("u_color");
    p.emission = p.program.Uniform("u_emission");
    p.surface = p.program.Uniform("u_surface");
    // Unit 0 is bound per material; unit 1 is bound once per list by DrawOpaque and
    // DrawTransparent.
    p.program.BindSampler("u_mainTex", 0);
    p.program.BindSampler("u_noiseTex", 1);
    glUseProgram(p.program.id());  // binding samplers may or may not have made it current
    // boundProgram has to name the program that is really current, so it is updated along with the
    // direct glUseProgram call.
    boundProgram = p.program.id();
    return &p;
}

// Same build-once scheme as Standard, for camera-facing quads: each flag combination is compiled
// when first asked for, and a failed one keeps returning null.
BillboardProgram* Renderer::Impl::Billboard(unsigned flags) {
    BillboardProgram& p = billboard[flags & (kBbVariants - 1)];
    if (p.program.valid()) return &p;
    if (p.tried) return nullptr;
    p.tried = true;
    std::string defines;
    if (flags & kBbUpright) defines += "#define UPRIGHT 1\n";
    if (flags & kBbStretched) defines += "#define STRETCHED 1\n";
    if (flags & kBbCutout) defines += "#define CUTOUT 1\n";
    if (flags & kBbLit) defines += "#define LIT 1\n";
    if (flags & kBbAdditive) defines += "#define ADDITIVE 1\n";
    if (!p.program.Build("billboard", es, defines, shaders::kBillboardVS, shaders::kBillboardFS)) return nullptr;
    p.shape = p.program.Uniform("u_shape");
    p.tint = p.program.Uniform("u_tint");
    p.alphaCutoff = p.program.Uniform("u_alphaCutoff");
    p.program.BindSampler("u_mainTex", 0);
    glUseProgram(p.program.id());
    boundProgram = p.program.id();
    return &p;
}

// Derives the shader variant from the material alone. Callers add what depends on the geometry,
// such as vertex colours for lines or detail for terrain.
unsigned Renderer::Impl::FlagsFor(const Material& m) const {
    unsigned f = 0;
    if (m.lit) f |= kStdLit;
    // Highlights and two-sided surfaces are lit per pixel; other lit materials keep the cheaper
    // variant.
    if (m.lit && (m.specular > 0 || m.doubleSided)) f |= kStdPixelLit;
    if (m.mainTexture) f |= kStdTexture;
    if (m.vertexColors) f |= kStdVertexColor;
    // An alpha texture means nothing without a texture to read, so both conditions are needed.
    if (m.alphaTexture && m.mainTexture) f |= kStdAlphaTexture;
    if (m.alphaCutoff > 0) f |= kStdCutout;
    // Additive counts only together with transparent, matching ApplyMaterialState, which looks at
    // additive only in its transparent branch.
    if (m.transparent && m.additive) f |= kStdAdditive;
    return f;
}

// Sets blending, depth writes and culling outright in every branch, so the outcome doesn't depend
// on what the previous draw left behind.
void Renderer::Impl::ApplyMaterialState(const Material& m) {
    if (m.transparent) {
        glEnable(GL_BLEND);
        if (m.additive) {
            // Adds light to the colour and leaves the target's alpha as it was.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        } else {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        // Transparent surfaces don't write depth, or a nearer one would hide others drawn after
        // it.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    if (m.doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    }
}

// Fills the uniforms of the program that is current, so UseProgram must come first. Also leaves
// texture unit 0 active with the material's texture bound.
void Renderer::Impl::SetMaterialUniforms(const StandardProgram& p, const Material& m, const Mat4& model) {
    glUniformMatrix4fv(p.model, 1, GL_FALSE, model.data());
    if (p.normalMatrix >= 0) {
        // The inverse transpose keeps normals perpendicular to surfaces under uneven scaling: a
        // model stretched by 2 along x needs its normals' x halved. The inverse is worked out only
        // for variants that use it.
        Mat4 n = model.Inverse().Transposed();
        const float m3[9] = {n.m[0][0], n.m[0][1], n.m[0][2], n.m[1][0], n.m[1][1], n.m[1][2], n.m[2][0], n.m[2][1], n.m[2][2]};
        glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, m3);
    }
    if (p.uvTransform >= 0) glUniform4f(p.uvTransform, m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
    SetColor(p.color, m.color);
    SetColor(p.emission, m.emission);
    // The last component is zero here; DrawItemStandard writes all four again for terrain.
    if (p.surface >= 0) glUniform4f(p.surface, m.specular, m.shininess, m.alphaCutoff, 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureHandle(m.mainTexture.get()));
}

// Takes a count of floats, not instances: 10 instances are 120 floats, or 480 bytes. Each call
// replaces the whole buffer, so upload and draw must go in pairs.
void Renderer::Impl::UploadInstances(size_t floats) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(floats * sizeof(float)), instances.data(), GL_STREAM_DRAW);
}

// ---------------------------------------------------------------------------------------------
// Collecting a view

void Renderer::Impl::Collect(const View& v) {
    // Both lists are rebuilt for each view. Items hold plain pointers to meshes, materials and
    // sources, which have to stay alive until the view is drawn.
    opaque.clear();
    transparent.clear();
    // Depth is measured along the viewing direction, not as straight distance, so it is negative
    // for centres behind the camera.
    auto depthOf = [&](Vec3 c) { return Vec3::Dot(c - v.position, v.forward); };
    RenderWorld& world = engine.Global<RenderWorld>();

    // A view that isn't of the world draws just the renderers in v.only, which must then be set;
    // the layer test below is skipped for them.
    const std::vector<MeshRenderer*>& renderers = v.world ? world.meshRenderers : *v.only;
    for (MeshRenderer* r : renderers) {
        if (!r->mesh || !r->material || r->mesh->indices.empty()) continue;
        if (v.world && !OnLayer(v, r->gameObject())) continue;
        const Mat4& model = r->transform()->localToWorldMatrix();
        // The box is transformed before the test because the frustum is compared in world space.
        Bounds wb = r->mesh->bounds().Transformed(model);
        if (!v.frustum.Intersects(wb)) {
            ++stats.culled;
            continue;
        }
        const Material* m = r->material.get();
        DrawItem item{DrawKind::Mesh, r, r->mesh.get(), m, model, depthOf(wb.center), 0};
        if (m->transparent) {
            item.queue = kTransparentQueue + m->renderQueue;
            transparent.push_back(item);
        } else {
            item.queue = kOpaqueQueue + m->renderQueue;
            opaque.push_back(item);
        }
    }
    // Such views have no terrain, water, particles or lines, so they sort what they have and stop.
    if (!v.world) {
        std::sort(opaque.begin(), opaque.end(),
                  [](const DrawItem& a, const DrawItem& b) { return a.queue != b.queue ? a.queue < b.queue : a.depth < b.depth; });
        std::sort(transparent.begin(), transparent.end(),
                  [](const DrawItem& a, const DrawItem& b) { return a.queue != b.queue ? a.queue < b.queue : a.depth > b.depth; });
        return;
    }

    for (Terrain* t : world.terrains) {
        if (!OnLayer(v, t->gameObject())) continue;
        Vec3 origin = t->transform()->position();
        // Only the position of the terrain's transform is used; its rotation and scale have no
        // effect on the chunks.
        Mat4 model = Mat4::Translate(origin);
        const Material* m = t->material ? t->material.get() : &terrainMaterial;
        const float lodStep = t->chunkWorldSize() * quality.terrainLodScale;
        for (const Terrain::Chunk& c : t->Chunks()) {
            Bounds wb(c.localBounds.center + origin, c.localBounds.size());
            if (!v.frustum.Intersects(wb)) {
                ++stats.culled;
                continue;
            }
            // Coarser meshes for chunks farther from the camera (distance to the chunk's box).
            Vec3 nearest = Vec3::Min(Vec3::Max(v.position, wb.min()), wb.max());
            // Clamping the camera position into the box gives the box's closest point. A camera
            // inside the box gets distance 0 and so the finest mesh.
            float d = Vec3::Distance(nearest, v.position);
            // With chunks 32 wide and a terrainLodScale of 1, level 0 is used below 32, level 1
            // below 96 and level 2 beyond.
            int lod = d < lodStep ? 0 : (d < lodStep * 3.0f ? 1 : 2);
            // At 1900, terrain comes ahead of opaque meshes whose renderQueue is 0.
            opaque.push_back({DrawKind::TerrainChunk, t, c.lods[lod].get(), m, model, depthOf(wb.center), kOpaqueQueue - 100});
        }
    }
    for (WaterSurface* w : world.waters) {
        if (!OnLayer(v, w->gameObject())) continue;
        if (!v.frustum.Intersects(w->worldBounds())) {
            ++stats.culled;
            continue;
        }
        // Water carries neither mesh nor material: DrawWater takes everything from the surface
        // itself. Its place in the list comes from the queue alone.
        transparent.push_back({DrawKind::Water, w, nullptr, nullptr, Mat4::Identity(), 0, kWaterQueue});
    }
    for (ParticleSystem* ps : world.particleSystems) {
        if (ps->particleCount() == 0 || !OnLayer(v, ps->gameObject())) continue;
        Bounds wb = ps->worldBounds();
        if (!v.frustum.Intersects(wb)) {
            ++stats.culled;
            continue;
        }
        const Material* m = ps->material ? ps->material.get() : &particleMaterial;
        // Particles go into the transparent list whatever their material says, which fits
        // DrawParticles, where blending is always on.
        transparent.push_back({DrawKind::Particles, ps, nullptr, m, Mat4::Identity(), depthOf(wb.center), kTransparentQueue + m->renderQueue});
    }
    for (LineRenderer* l : world.lines) {
        // A line with fewer than two points has no segment to draw, and DrawLine counts on at
        // least one point being there.
        if (l->positionCount() < 2 || !OnLayer(v, l->gameObject())) continue;
        Bounds wb = l->worldBounds();
        if (!v.frustum.Intersects(wb)) {
            ++stats.culled;
            continue;
        }
        const Material* m = l->material ? l->material.get() : &lineMaterial;
        DrawItem item{DrawKind::Line, l, nullptr, m, Mat4::Identity(), depthOf(wb.center), 0};
        if (m->transparent) {
            item.queue = kTransparentQueue + m->renderQueue;
            transparent.push_back(item);
        } else {
            item.queue = kOpaqueQueue + m->renderQueue;
            opaque.push_back(item);
        }
    }
    for (MeshSource* src : world.meshSources) {
        if (!OnLayer(v, src->meshOwner())) continue;
        // The scratch list is reused for each source, so the items below copy the pointers and the
        // matrix out of it.
        sourced.clear();
        src->CollectMeshes(sourced);
        for (const MeshDraw& d : sourced) {
            if (!d.mesh || !d.material || d.mesh->indices.empty()) continue;
            Bounds wb = d.mesh->bounds().Transformed(d.model);
            if (!v.frustum.Intersects(wb)) {
                ++stats.culled;
                continue;
            }
            // The source here is a MeshSource, while items collected above hold a MeshRenderer
            // under the same kind, so code handling DrawKind::Mesh must not cast the source to
            // either.
            DrawItem item{DrawKind::Mesh, src, d.mesh, d.material, d.model, depthOf(wb.center), 0};
            if (d.material->transparent) {
                item.queue = kTransparentQueue + d.material->renderQueue;
                transparent.push_back(item);
            } else {
                item.queue = kOpaqueQueue + d.material->renderQueue;
                opaque.push_back(item);
            }
        }
    }

    // Opaque items go near to far within a queue, so the depth test can reject hidden pixels
    // early.
    std::sort(opaque.begin(), opaque.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.queue != b.queue ? a.queue < b.queue : a.depth < b.depth; });
    // Transparent items go far to near within a queue, because blending needs what lies behind to
    // be drawn already. Items equal in both keys may come out in any order.
    std::sort(transparent.begin(), transparent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.queue != b.queue ? a.queue < b.queue : a.depth > b.depth; });
}

// ---------------------------------------------------------------------------------------------
// Opaque and transparent lists

void Renderer::Impl::DrawItemStandard(const DrawItem& item, const View& v) {
    (void)v;
    const Mesh& mesh = *item.mesh;
    // Upload first: the index count below is taken from the GPU side of the mesh, and a count of 0
    // means there is nothing to draw.
    UploadMesh(mesh);
    if (mesh.gpu().indexCount == 0) return;
    unsigned flags = FlagsFor(*item.material);
    // Terrain is lit and uses vertex colours even if its material asks for neither; the ground
    // detail depends on the quality level.
    if (item.kind == DrawKind::TerrainChunk) flags |= kStdLit | kStdVertexColor | (quality.terrainDetail ? kStdDetail : 0u);
    StandardProgram* p = Standard(flags);
    if (!p) return;
    UseProgram(p->program.id());
    ApplyMaterialState(*item.material);
    SetMaterialUniforms(*p, *item.material, item.model);
    // This has to follow SetMaterialUniforms, which writes 0 into the last component. A
    // basemapDistance of 1000 is capped to 150, one of 80 stays 80. The cast holds because Collect
    // stores a Terrain in items of this kind.
    if (item.kind == DrawKind::TerrainChunk && p->surface >= 0) {
        const auto* t = static_cast<const Terrain*>(item.source);
        // Without mipmaps the grain would shimmer far away: it fades out by 150 m at the latest.
        glUniform4f(p->surface, item.material->specular, item.material->shininess, item.material->alphaCutoff,
                    std::min(t->basemapDistance, 150.0f));
    }
    glBindVertexArray(mesh.gpu().vao);
    glDrawElements(GL_TRIANGLES, mesh.gpu().indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += mesh.gpu().indexCount / 3;
}

void Renderer::Impl::DrawOpaque(const View& v) {
    // The noise texture can stay on unit 1 for the whole list, since the item draws bind their own
    // textures to unit 0.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, TextureHandle(noise.get()));
    for (const DrawItem& item : opaque) {
        switch (item.kind) {
            case DrawKind::Mesh:
            case DrawKind::TerrainChunk: DrawItemStandard(item, v); break;
            case DrawKind::Line: DrawLine(item, v); break;
            default: break;
        }
    }
}

// Draws the list in its sorted order, mixing kinds freely, so each draw method sets up its own
// program, blending and culling.
void Renderer::Impl::DrawTransparent(const View& v) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, TextureHandle(noise.get()));
    for (const DrawItem& item : transparent) {
        switch (item.kind) {
            case DrawKind::Mesh: DrawItemStandard(item, v); break;
            case DrawKind::Water: DrawWater(item, v); break;
            case DrawKind::Particles: DrawParticles(item, v); break;
            case DrawKind::Line: DrawLine(item, v); break;
            default: break;
        }
    }
    // The items leave blending on and depth writes off. Without this reset a later depth clear
    // would do nothing, as clears obey the depth mask.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// ---------------------------------------------------------------------------------------------
// Trees and grass

void Renderer::Impl::DrawTerrainFoliage(const View& v) {
    RenderWorld& world = engine.Global<RenderWorld>();
    for (Terrain* t : world.terrains) {
        if (!t->drawTreesAndFoliage || !OnLayer(v, t->gameObject())) continue;
        const float treeFar = t->treeDistance * quality.treeDistanceScale;
        // The model range never exceeds the overall tree range. With treeDistance 100,
        // treeBillboardDistance 150 and a scale of 0.5, both come to 50 and no tree becomes a
        // billboard.
        const float treeNear = std::min(t->treeBillboardDistance * quality.treeDistanceScale, treeFar);
        const float grassFar = t->detailObjectDistance * quality.detailDistanceScale;

        // Near trees as instanced models.
        instances.clear();
        size_t nearCount = 0;
        for (const TreeInstance& tree : t->trees) {
            Vec3 p = t->TreeWorldPosition(tree);
            float d = Vec3::Distance(p, v.position);
            // The far loop skips d <= treeNear, the exact opposite of this test, so a tree at the
            // boundary is drawn once, not twice or not at all.
            if (d > treeNear) continue;
            float h = 7.3f * tree.heightScale;
            // A sphere around the middle of the tree: with both scales at 1, h is 7.3, the centre
            // sits 3.65 up and the radius is 4.38 + 1.5 = 5.88.
            if (!v.frustum.IntersectsSphere(p + Vec3(0, h * 0.5f, 0), h * 0.6f + 1.5f * tree.widthScale)) continue;
            PushInstance(instances, p, tree.heightScale, tree.color, {tree.widthScale, 0, 0, 0});
            ++nearCount;
        }
        if (nearCount > 0) {
            if (StandardProgram* p = Standard(kStdLit | kStdVertexColor | kStdInstanced)) {
                UseProgram(p->program.id());
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
                glEnable(GL_CULL_FACE);
                glCullFace(GL_BACK);
                // A default material serves only to fill the uniforms; the tree's colour and place
                // come from its instance, hence the identity matrix.
                Material m;
                SetMaterialUniforms(*p, m, Mat4::Identity());
                UploadInstances(instances.size());
                glBindVertexArray(treeVao);
                // There is no UploadMesh here, so treeMesh must already be on the GPU, with
                // treeVao set up for it.
                glDrawElementsInstanced(GL_TRIANGLES, treeMesh->gpu().indexCount, GL_UNSIGNED_INT, nullptr,
                                        static_cast<GLsizei>(nearCount));
                ++stats.drawCalls;
                stats.triangles += treeMesh->gpu().indexCount / 3 * static_cast<int>(nearCount);
            }
        }

        // Far trees and grass as upright billboards (cut out, lit from above).
        BillboardProgram* bp = Billboard(kBbUpright | kBbCutout | kBbLit);
        // Without the billboard program the near trees above are still drawn; only this terrain's
        // far trees and grass are left out.
        if (!bp) continue;
        // Draws whatever instances holds at the moment, so the caller must clear it, push exactly
        // count entries and call this before refilling it.
        auto drawBillboards = [&](size_t count, const Texture* tex, Vec4 shape) {
            if (count == 0) return;
            UseProgram(bp->program.id());
            // Cut-out sprites are drawn unblended and write depth, so they need no sorting by
            // distance. Culling is off because a quad should show from either side.
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            glDisable(GL_CULL_FACE);
            glUniform4f(bp->shape, shape.x, shape.y, shape.z, shape.w);
            glUniform4f(bp->tint, 1, 1, 1, 1);
            glUniform1f(bp->alphaCutoff, 0.5f);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, TextureHandle(tex));
            UploadInstances(instances.size());
            glBindVertexArray(billboardVao);
            glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(count));
            ++stats.drawCalls;
            stats.triangles += 2 * static_cast<int>(count);
        };
        instances.clear();
        size_t farCount = 0;
        for (const TreeInstance& tree : t->trees) {
            Vec3 p = t->TreeWorldPosition(tree);
            float d = Vec3::Distance(p, v.position);
            if (d <= treeNear || d > treeFar) continue;
            float h = 7.3f * tree.heightScale;
            if (!v.frustum.IntersectsSphere(p + Vec3(0, h * 0.5f, 0), h * 0.6f)) continue;
            // Unlike the models, which get heightScale, billboards are given the finished height h
            // as their size.
            PushInstance(instances, p, h, tree.color, {});
            ++farCount;
        }
        drawBillboards(farCount, treeSprite.get(), {0.42f, 1.0f, 0.5f, 0});

        instances.clear();
        size_t grassCount = 0;
        const float density = Mathf::Clamp01(t->detailObjectDensity);
        for (size_t i = 0; i < t->details.size(); ++i) {
            // Density 0 drops all blades, since no hash is below 0, and density 1 keeps all, since
            // each hash is below 1. At 0.25 about a quarter remain, the same ones each frame as
            // long as the order of details doesn't change.
            if (IndexHash(i) >= density) continue;
            const DetailInstance& g = t->details[i];
            Vec3 p = t->DetailWorldPosition(g);
            // Distance is tested before the frustum, as it alone rules out the many blades far
            // from the camera.
            if (Vec3::Distance(p, v.position) > grassFar) continue;
            if (!v.frustum.IntersectsSphere(p, g.size)) continue;
            PushInstance(instances, p, g.size, g.color, {});
            ++grassCount;
        }
        drawBillboards(grassCount, grassSprite.get(), {1.4f, 1.0f, 0.5f, 0});
    }
}

// ---------------------------------------------------------------------------------------------
// Sky

void Renderer::Impl::DrawSky(const View& v) {
    // A view without a skybox gets the clear look and no flash.
    SkyLook look = SkyLook::For(v.sky ? v.sky->type() : SkyType::Clear);
    float flash = v.sky ? v.sky->flash : 0.0f;
    // The dome's index count is read after this upload, as with other meshes.
    UploadMesh(*skyDome);
    UseProgram(sky.program.id());
    SetColor(sky.zenith, look.zenith);
    SetColor(sky.horizon, look.horizon);
    SetColor(sky.ground, look.ground);
    SetColor(sky.sun, look.sun);
    SetColor(sky.cloudLight, look.cloudLight);
    SetColor(sky.cloudDark, look.cloudDark);
    glUniform4f(sky.cloud, look.cloudCover, look.cloudSpeed, flash, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, TextureHandle(clouds.get()));
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // The sky leaves the depth buffer alone, so it can't hide anything drawn after it. Writes are
    // turned on again once the sun is done.
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyDome->gpu().vao);
    glDrawElements(GL_TRIANGLES, skyDome->gpu().indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += skyDome->gpu().indexCount / 3;

    // The sun's disc, where the sky shows and the clouds are thin enough.
    float sunStrength = look.sun.a * (1.0f - Mathf::Clamp01((look.cloudCover - 0.5f) * 2.0f));
    if (sunStrength > 0.01f) {
        UseProgram(sun.program.id());
        glUniform1f(sun.size, 0.022f);
        glUniform4f(sun.sun, look.sun.r, look.sun.g, look.sun.b, sunStrength);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureHandle(softDot.get()));
        glEnable(GL_BLEND);
        // The alpha factors keep the target's alpha unchanged under the disc.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        glBindVertexArray(quadVao);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glDisable(GL_BLEND);
        ++stats.drawCalls;
    }
    glDepthMask(GL_TRUE);
}

// ---------------------------------------------------------------------------------------------
// Water

void Renderer::Impl::DrawWater(const DrawItem& item, const View& v) {
    // The cast is needed to call MeshFor on an item's const source. It is sound because Collect
    // stored the pointer from a non-const WaterSurface.
    auto* w = const_cast<WaterSurface*>(static_cast<const WaterSurface*>(item.source));
    const std::shared_ptr<Mesh>& mesh = w->MeshFor(quality.waterCells);
    UploadMesh(*mesh);
    // Two prebuilt programs, index 1 with ripples and index 0 without, chosen by the quality
    // level.
    auto& p = water[quality.waterRipples ? 1 : 0];
    UseProgram(p.program.id());
    const Transform* t = w->transform();
    // The scale is fixed at one, so scaling the transform doesn't resize the water; only position
    // and rotation apply.
    Mat4 model = Mat4::TRS(t->position(), t->rotation(), Vec3::one());
    glUniformMatrix4fv(p.model, 1, GL_FALSE, model.data());
    // The wavelength becomes radians per unit: 10 gives about 0.628. The lower limit of 0.01
    // avoids dividing by zero.
    glUniform4f(p.wave, w->waveHeight, 2.0f * kPi / std::max(w->waveLength, 0.01f), w->waveSpeed, 0);
    SetColor(p.deep, w->deepColor);
    SetColor(p.shallow, w->shallowColor);
    Color reflection = w->reflectionColor;
    if (w->reflectSky) {
        SkyLook look = SkyLook::For(v.sky ? v.sky->type() : SkyType::Clear);
        // With reflectSky on, the surface's own reflectionColor is replaced by a tint a quarter of
        // the way from the horizon to the zenith colour of the current sky.
        reflection = Color::Lerp(look.horizon, look.zenith, 0.25f);
    }
    SetColor(p.reflection, reflection);
    glUniform4f(p.ripple, w->rippleScale, w->rippleStrength, w->specular, 0);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent things drawn later, nearer or below, are not cut off by the surface, and with
    // culling off it also shows from underneath.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(mesh->gpu().vao);
    glDrawElements(GL_TRIANGLES, mesh->gpu().indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += mesh->gpu().indexCount / 3;
}

// ---------------------------------------------------------------------------------------------
// Particles

void Renderer::Impl::DrawParticles(const DrawItem& item, const View& v) {
    (void)v;
    // Builds one billboard instance per particle on the CPU, then draws the whole system in a
    // single call. Particles are not sorted within a system; they blend in stored order.
    const auto* ps = static_cast<const ParticleSystem*>(item.source);
    const Material& m = *item.material;
    unsigned flags = 0;
    if (ps->renderMode == ParticleRenderMode::Stretched) flags |= kBbStretched;
    if (m.additive) flags |= kBbAdditive;
    if (m.lit) flags |= kBbLit;
    BillboardProgram* bp = Billboard(flags);
    if (!bp) return;
    instances.clear();
    // Particles simulated in local space are moved by the transform as it is now, so they follow
    // their object; world-space ones are used as stored.
    const bool local = !ps->worldSpace;
    const Mat4& toWorld = ps->transform()->localToWorldMatrix();
    for (const Particle& p : ps->particles()) {
        float life = Mathf::Clamp01(p.age / p.lifetime);
        // The size runs from the particle's own to endSizeFactor times that: at half its life with
        // a factor of 0 it is half as large. The colour fades over the same fraction.
        float size = p.size * Mathf::LerpUnclamped(1.0f, ps->endSizeFactor, life);
        Color c = Color::Lerp(p.color, ps->endColor, life);
        Vec3 pos = local ? toWorld.MultiplyPoint3x4(p.position) : p.position;
        Vec3 vel = local ? toWorld.MultiplyVector(p.velocity) : p.velocity;
        float speed = vel.magnitude();
        // A particle almost at rest gets a zero direction, since dividing by its speed would blow
        // up.
        Vec3 dir = speed > 1e-5f ? vel / speed : Vec3::zero();
        // The last value is the stretch length: speed 4 with lengthScale 0.5 gives 2.
        PushInstance(instances, pos, size, c, {dir.x, dir.y, dir.z, speed * ps->lengthScale});
    }
    UseProgram(bp->program.id());
    glUniform4f(bp->shape, 1, 1, 0, 0);
    SetColor(bp->tint, m.color);
    glUniform1f(bp->alphaCutoff, 0.0f);
    glActiveTexture(GL_TEXTURE0);
    // A material without a texture falls back to the built-in soft dot.
    glBindTexture(GL_TEXTURE_2D, TextureHandle(m.mainTexture ? m.mainTexture.get() : softDot.get()));
    // State is set here rather than through ApplyMaterialState, so blending is on even if the
    // material isn't marked transparent.
    glEnable(GL_BLEND);
    if (m.additive) {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    UploadInstances(instances.size());
    glBindVertexArray(billboardVao);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(ps->particleCount()));
    ++stats.drawCalls;
    stats.triangles += 2 * ps->particleCount();
}

// ---------------------------------------------------------------------------------------------
// Lines

void Renderer::Impl::DrawLine(const DrawItem& item, const View& v) {
    // Turns the points into a ribbon facing the camera, two vertices per point, rebuilt for each
    // view because the sideways direction depends on where the camera is.
    const auto* l = static_cast<const LineRenderer*>(item.source);
    const int n = l->positionCount();
    stream.resize(static_cast<size_t>(n) * 2);
    float total = 0;
    // The full length is needed up front, so that each point's share of it can drive width, colour
    // and texture coordinate.
    for (int i = 1; i < n; ++i) total += Vec3::Distance(l->WorldPoint(i - 1), l->WorldPoint(i));
    float run = 0;
    Vec3 prev = l->WorldPoint(0);
    for (int i = 0; i < n; ++i) {
        Vec3 p = l->WorldPoint(i);
        if (i > 0) run += Vec3::Distance(prev, p);
        // The direction at a point runs from its previous to its next neighbour, which evens out
        // the corners. The clamped indices make the two ends use their single segment.
        Vec3 a = l->WorldPoint(std::max(i - 1, 0)), b = l->WorldPoint(std::min(i + 1, n - 1));
        Vec3 tangent = (b - a).normalized();
        Vec3 toCam = (v.position - p).normalized();
        Vec3 side = Vec3::Cross(tangent, toCam).normalized();
        // A proper side vector has squared length 1. A line pointing straight at the camera or
        // coinciding points give none, and the view's right stands in so the ribbon doesn't
        // collapse.
        if (side.sqrMagnitude() < 0.5f) side = v.right;
        // Points at 0, 1 and 4 along a line get 0, 0.25 and 1. If all points coincide the index is
        // used instead: the middle of three gets 0.5.
        float f = total > 0 ? run / total : static_cast<float>(i) / static_cast<float>(std::max(n - 1, 1));
        float half = Mathf::LerpUnclamped(l->startWidth, l->endWidth, f) * 0.5f;
        Color c = Color::Lerp(l->startColor, l->endColor, f);
        // Clamped before scaling, so the cast to a byte can't wrap: 0.5 becomes 128 and 1.7 stays
        // at 255.
        uint8_t rgba[4] = {static_cast<uint8_t>(std::lround(Mathf::Clamp01(c.r) * 255)), static_cast<uint8_t>(std::lround(Mathf::Clamp01(c.g) * 255)),
                           static_cast<uint8_t>(std::lround(Mathf::Clamp01(c.b) * 255)), static_cast<uint8_t>(std::lround(Mathf::Clamp01(c.a) * 255))};
        for (int s = 0; s < 2; ++s) {
            GpuVertex& gv = stream[static_cast<size_t>(i * 2 + s)];
            Vec3 q = p + side * (s == 0 ? -half : half);
            gv.position[0] = q.x, gv.position[1] = q.y, gv.position[2] = q.z;
            // The normal points at the camera, so a lit material shades the ribbon as if it faced
            // the viewer.
            gv.normal[0] = toCam.x, gv.normal[1] = toCam.y, gv.normal[2] = toCam.z;
            gv.uv[0] = f, gv.uv[1] = static_cast<float>(s);
            std::memcpy(gv.color, rgba, 4);
        }
        prev = p;
    }
    const Material& m = *item.material;
    // Vertex colours are forced on because the gradient from startColor to endColor lives only in
    // the vertices.
    StandardProgram* p = Standard(FlagsFor(m) | kStdVertexColor);
    if (!p) return;
    UseProgram(p->program.id());
    ApplyMaterialState(m);
    // Must come after ApplyMaterialState, which turns culling on for one-sided materials and could
    // then hide the ribbon, depending on which way it runs on screen.
    glDisable(GL_CULL_FACE);
    SetMaterialUniforms(*p, m, Mat4::Identity());
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stream.size() * sizeof(GpuVertex)), stream.data(), GL_STREAM_DRAW);
    glBindVertexArray(streamVao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(stream.size()));
    ++stats.drawCalls;
    // A strip has two triangles fewer than vertices: 3 points make 6 vertices and 4 triangles.
    stats.triangles += static_cast<int>(stream.size()) - 2;
}

}  // namespace tl
