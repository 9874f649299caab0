// A build without GL (the headless preset): the renderer never starts, so
// whatever would draw runs on without drawing, and --render reports why.
#include "engine/core/log.h"
#include "engine/gfx/renderer.h"

namespace pel {

struct Renderer::Gl {};

Renderer::Renderer() : gl_(std::make_unique<Gl>()) {}
Renderer::~Renderer() = default;

void Renderer::StartInit() {}
bool Renderer::Init() {
  LogError("renderer: this build has no GL; nothing will be drawn");
  return false;
}
void Renderer::PrepareFrameSize(int, int) {}
void Renderer::Shutdown() {}
bool Renderer::Ready() const { return false; }
void Renderer::BeginFrame(unsigned, int, int) {}
void Renderer::DrawScene(const DrawList&, const Camera&) {}
void Renderer::DrawOverlay(const Overlay&) {}
void Renderer::EndFrame() {}
unsigned Renderer::DepthTexture() const { return 0; }

}  // namespace pel
