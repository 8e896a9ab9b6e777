#pragma once
// GPU handles released by CPU-side objects (meshes, textures) wherever they die; the renderer deletes
// them on the GL thread at the start of its next frame. Handles of a context that is gone are dropped.

#include <cstdint>

namespace tl::gpu {

enum class HandleKind : uint8_t { Texture, Buffer, VertexArray, Framebuffer, Renderbuffer };

void QueueDelete(HandleKind kind, uint32_t handle, uint64_t context);
void FlushDeletes();  // GL thread only, with the context current
uint64_t CurrentContext();  // the live GL context's generation (0: none)

}  // namespace tl::gpu
