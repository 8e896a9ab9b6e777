/*
 * Deletion has two stages: callers queue a handle under the lock, and the flush swaps the queue
 * out and makes its GL calls with the lock released. Each entry carries its context generation,
 * because GL contexts reuse handle numbers.
 */
#include "engine/render/GpuResources.h"

#include <epoxy/gl.h>

#include <mutex>
#include <vector>

#include "engine/platform/Platform.h"

namespace tl::gpu {

namespace {
struct Pending {
    HandleKind kind;
    uint32_t handle;
    uint64_t context;
};
// Process-wide because the GL context is: objects may die after the engine that drew them.
std::mutex g_mutex;
std::vector<Pending> g_pending;
std::vector<Pending> g_draining;
}  // namespace

uint64_t CurrentContext() { return Platform::ContextGeneration(); }

void QueueDelete(HandleKind kind, uint32_t handle, uint64_t context) {
    // A zero handle or context means nothing was created, so a mesh never uploaded queues nothing.
    if (handle == 0 || context == 0 || context != CurrentContext()) return;
    std::lock_guard lock(g_mutex);
    g_pending.push_back({kind, handle, context});
}

void FlushDeletes() {
    {
        std::lock_guard lock(g_mutex);
        if (g_pending.empty()) return;
        // g_pending receives the emptied vector, so both keep their capacity between flushes.
        g_draining.swap(g_pending);
    }
    uint64_t live = CurrentContext();
    for (const Pending& p : g_draining) {
        // The context may have been replaced since the handle was queued.
        if (p.context != live) continue;
        GLuint h = p.handle;
        switch (p.kind) {
            case HandleKind::Texture: glDeleteTextures(1, &h); break;
            case HandleKind::Buffer: glDeleteBuffers(1, &h); break;
            case HandleKind::VertexArray: glDeleteVertexArrays(1, &h); break;
            case HandleKind::Framebuffer: glDeleteFramebuffers(1, &h); break;
            case HandleKind::Renderbuffer: glDeleteRenderbuffers(1, &h); break;
        }
    }
    g_draining.clear();
}

}  // namespace tl::gpu
