/*
 * Wraps the renderer's start and stop so that repeated calls do no harm, and draws each frame in a
 * fixed order, the scene first and the interface over it.
 */
#include "engine/platform/common/scene_presenter.h"

#include "engine/gfx/components/camera_component.h"
#include "engine/gfx/components/gather_draw_list.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_system.h"

namespace pel {

void ScenePresenter::Prepare() {
  if (!renderer_.Ready()) renderer_.StartInit();
}

bool ScenePresenter::Init() { return renderer_.Ready() || renderer_.Init(); }

void ScenePresenter::Shutdown() {
  if (renderer_.Ready()) renderer_.Shutdown();
}

void ScenePresenter::Draw(Scene& scene, const CameraComponent* camera, UiSystem* ui, unsigned framebuffer,
                          int width, int height) {
  renderer_.SetClearColor(list_.environment.skyHorizon);
  renderer_.BeginFrame(framebuffer, width, height);
  if (camera) {
    GatherDrawList(scene, list_);
    // A copy takes the target's pixel size, so the same camera can be drawn into framebuffers of
    // different sizes without being changed itself.
    Camera view = camera->Current();
    view.pixelWidth = width;
    view.pixelHeight = height;
    renderer_.DrawScene(list_, view);
  }
  if (ui) {
    overlay_.Begin(width, height);
    SubmitUi(painter_.Build(ui->DrawItems()), overlay_);
    renderer_.DrawOverlay(overlay_);
  }
  renderer_.EndFrame();
}

}  // namespace pel
