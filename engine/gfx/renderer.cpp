// Sections: GL state held by the renderer · set-up · the scene pass · the overlay pass.
#include "engine/gfx/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/gfx/effect_batcher.h"
#include "engine/gfx/gl.h"
#include "engine/gfx/gl_program.h"
#include "engine/gfx/gpu_batch.h"
#include "engine/gfx/material.h"
#include "engine/gfx/scene_targets.h"
#include "engine/gfx/shaders.h"
#include "engine/gfx/texture_cache.h"

namespace pel {

// --- GL state held by the renderer ---------------------------------------------

struct Renderer::Gl {
  // scene: moving parts; sceneWorld: static and glass. The gentle ones also
  // shade gentle faces; the others are for draws without any.
  GlProgram sceneGentle, sceneWorldGentle, scene, sceneWorld, sky, fx, overlay;
  std::array<GlProgram*, 7> Programs() {
    return {&sceneGentle, &sceneWorldGentle, &scene, &sceneWorld, &sky, &fx, &overlay};
  }
  GpuBatch staticBatch, moving, transparent, shadows, effects, onTop, overlayBatch;
  GLuint skyVao = 0;
  GLuint partTexture = 0;        // the moving parts' world matrices (PartTable), on kPartUnit
  int partRows = 0;              // rows the texture has room for
  std::vector<float> partsSent;  // what the texture holds, part by part
  // Gentle faces before each face of the static and the moving batch, as uploaded.
  std::vector<uint32_t> staticGentle, movingGentle;
  TextureCache textures;
  SceneBatcher sceneBatcher;
  EffectBatcher effectBatcher;
  bool ready = false;
  SceneTargets targets;
  bool depthValid = false;
};

namespace {

constexpr GLenum kPartUnit = 2;  // units 0 and 1 are the effects' texture and depth

void SceneLayout() {
  const GLsizei s = sizeof(SceneVertex);
  GpuBatch::Attribute(0, 3, GL_FLOAT, false, s, offsetof(SceneVertex, x));
  GpuBatch::Attribute(1, 4, GL_BYTE, true, s, offsetof(SceneVertex, nx));
  GpuBatch::Attribute(2, 4, GL_UNSIGNED_BYTE, true, s, offsetof(SceneVertex, r));
  GpuBatch::Attribute(3, 4, GL_UNSIGNED_BYTE, true, s, offsetof(SceneVertex, er));
  GpuBatch::IntAttribute(4, 1, GL_UNSIGNED_SHORT, s, offsetof(SceneVertex, part));
}

// Sends the parts that changed since the last frame to the texture (all of
// them when the texture grows). `sent` mirrors what the texture holds. A run of
// changed parts goes up in one call; runs this close together are joined, the
// unchanged parts between them sent again, to keep the calls few.
constexpr int kPartGapJoined = 4;

size_t UploadParts(const PartTable& parts, GLuint texture, int& rows, std::vector<float>& sent) {
  constexpr int kPerRow = PartTable::kPartsPerRow, kTexels = 3;  // a part is three RGBA texels
  constexpr int kFloats = PartTable::kFloatsPerPart;
  const int count = parts.Count();
  const int needed = std::max(1, (count + kPerRow - 1) / kPerRow);
  glActiveTexture(GL_TEXTURE0 + kPartUnit);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  if (needed > rows) {
    rows = std::max(needed, rows * 2);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kPerRow * kTexels, rows, 0, GL_RGBA, GL_FLOAT, nullptr);
    sent.clear();  // the new texture holds nothing yet
  }
  const float* data = parts.rows.data();
  const int known = static_cast<int>(sent.size() / kFloats);
  auto same = [&](int part) {
    return part < known && std::memcmp(&sent[static_cast<size_t>(part) * kFloats],
                                       data + static_cast<size_t>(part) * kFloats, sizeof(float) * kFloats) == 0;
  };
  size_t bytes = 0;
  auto send = [&](int first, int end) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, (first % kPerRow) * kTexels, first / kPerRow, (end - first) * kTexels, 1, GL_RGBA,
                    GL_FLOAT, data + static_cast<size_t>(first) * kFloats);
    bytes += static_cast<size_t>(end - first) * kFloats * sizeof(float);
  };
  // Runs never cross a texture row: each call writes part of one row.
  for (int rowStart = 0; rowStart < count; rowStart += kPerRow) {
    const int rowEnd = std::min(count, rowStart + kPerRow);
    int first = -1, last = -1;  // the open run: [first, last]
    for (int part = rowStart; part < rowEnd; ++part) {
      if (same(part)) continue;
      if (first >= 0 && part - last > kPartGapJoined) {
        send(first, last + 1);
        first = -1;
      }
      if (first < 0) first = part;
      last = part;
    }
    if (first >= 0) send(first, last + 1);
  }
  sent.assign(parts.rows.begin(), parts.rows.end());
  glActiveTexture(GL_TEXTURE0);
  return bytes;
}

void FxLayout() {
  const GLsizei s = sizeof(FxVertex);
  GpuBatch::Attribute(0, 3, GL_FLOAT, false, s, offsetof(FxVertex, x));
  GpuBatch::Attribute(1, 2, GL_FLOAT, false, s, offsetof(FxVertex, u));
  GpuBatch::Attribute(2, 4, GL_UNSIGNED_BYTE, true, s, offsetof(FxVertex, r));
  GpuBatch::Attribute(3, 4, GL_UNSIGNED_BYTE, true, s, offsetof(FxVertex, shape));
}

void OverlayLayout() {
  const GLsizei s = sizeof(OverlayVertex);
  GpuBatch::Attribute(0, 4, GL_FLOAT, false, s, offsetof(OverlayVertex, x));
  GpuBatch::Attribute(1, 4, GL_UNSIGNED_BYTE, true, s, offsetof(OverlayVertex, r));
  GpuBatch::Attribute(2, 4, GL_FLOAT, false, s, offsetof(OverlayVertex, localX));
  GpuBatch::Attribute(3, 2, GL_FLOAT, false, s, offsetof(OverlayVertex, radius));
}

void SetColor3(GLint loc, Color c) { glUniform3f(loc, c.r, c.g, c.b); }

// Source alpha blending that leaves the frame's alpha opaque.
void BlendAlpha() {
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
}

}  // namespace

// --- set-up --------------------------------------------------------------------

Renderer::Renderer() : gl_(std::make_unique<Gl>()) {}
Renderer::~Renderer() = default;

bool Renderer::Ready() const { return gl_->ready; }

void Renderer::StartInit() {
  Gl& g = *gl_;
  if (g.ready || g.scene.Started()) return;
  const std::string gentleFragment = shaders::WithDefine(shaders::kSceneFragment, "GENTLE");
  g.sceneGentle.Start(shaders::WithDefine(shaders::kSceneVertex, "GENTLE").c_str(), gentleFragment.c_str(),
                      "scene (gentle)");
  g.sceneWorldGentle.Start(shaders::WithDefine(shaders::kSceneWorldVertex, "GENTLE").c_str(), gentleFragment.c_str(),
                           "scene (world space, gentle)");
  g.scene.Start(shaders::kSceneVertex, shaders::kSceneFragment, "scene");
  g.sceneWorld.Start(shaders::kSceneWorldVertex, shaders::kSceneFragment, "scene (world space)");
  g.sky.Start(shaders::kSkyVertex, shaders::kSkyFragment, "sky");
  g.fx.Start(shaders::kFxVertex, shaders::kFxFragment, "effects");
  g.overlay.Start(shaders::kOverlayVertex, shaders::kOverlayFragment, "overlay");
  g.targets.StartInit();
  // Sent on now: a browser's GPU process sees the commands only when they are flushed.
  glFlush();
}

bool Renderer::Init() {
  Gl& g = *gl_;
  StartInit();
  // Every program finishes (and frees its pending objects), failed or not.
  bool ok = true;
  for (GlProgram* p : g.Programs()) ok = p->Finish() && ok;
  if (!ok) {
    LogError("renderer: the shaders did not build; nothing will be drawn");
    return false;
  }
  for (GpuBatch* b : {&g.staticBatch, &g.moving, &g.transparent}) {
    b->Init();
    SceneLayout();
  }
  for (GpuBatch* b : {&g.shadows, &g.effects, &g.onTop}) {
    b->Init();
    FxLayout();
  }
  g.overlayBatch.Init();
  OverlayLayout();
  glGenVertexArrays(1, &g.skyVao);
  glBindVertexArray(0);
  g.textures.Init();
  for (GlProgram* p : {&g.fx, &g.overlay}) {
    p->Use();
    glUniform1i(p->Uniform("uTexture"), 0);
  }
  g.fx.Use();
  glUniform1i(g.fx.Uniform("uDepth"), 1);
  // Without it the world is drawn straight into the frame's target.
  if (!g.targets.Init())
    LogWarning("renderer: the present program did not build; the world goes straight to the frame");
  glGenTextures(1, &g.partTexture);
  glActiveTexture(GL_TEXTURE0 + kPartUnit);
  glBindTexture(GL_TEXTURE_2D, g.partTexture);
  // Float textures are read texel by texel: never filtered.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glActiveTexture(GL_TEXTURE0);
  g.partRows = 0;
  g.partsSent.clear();
  g.staticGentle.clear();
  g.movingGentle.clear();
  for (GlProgram* p : {&g.sceneGentle, &g.scene}) {
    p->Use();
    glUniform1i(p->Uniform("uParts"), static_cast<GLint>(kPartUnit));
  }
  g.ready = true;
  return true;
}

void Renderer::PrepareFrameSize(int width, int height) {
  if (gl_->ready) gl_->targets.Prepare(std::max(1, width), std::max(1, height));
}

void Renderer::Shutdown() {
  Gl& g = *gl_;
  if (!g.ready) return;
  for (GlProgram* p : g.Programs()) p->Release();
  for (GpuBatch* b : {&g.staticBatch, &g.moving, &g.transparent, &g.shadows, &g.effects, &g.onTop, &g.overlayBatch})
    b->Release();
  if (g.skyVao) glDeleteVertexArrays(1, &g.skyVao);
  g.skyVao = 0;
  if (g.partTexture) glDeleteTextures(1, &g.partTexture);
  g.partTexture = 0;
  g.partRows = 0;
  g.partsSent.clear();
  g.staticGentle.clear();
  g.movingGentle.clear();
  g.textures.Release();
  g.targets.Release();
  g.ready = false;
  // The static and moving batches must be rebuilt in a new context.
  g.sceneBatcher = SceneBatcher();
}

void Renderer::BeginFrame(unsigned framebuffer, int width, int height) {
  stats_ = {};
  framebuffer_ = framebuffer;
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  gl_->depthValid = false;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
  glDisable(GL_SCISSOR_TEST);
  // Cleared when something is first drawn into it: a world drawn in its own
  // framebuffer and presented over the whole frame leaves nothing to clear,
  // and a full-screen clear is a good part of a frame's cost on a CPU renderer.
  clearPending_ = true;
}

void Renderer::ClearFrame() {
  if (!clearPending_) return;
  clearPending_ = false;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(clear_.r, clear_.g, clear_.b, 1.0f);
  glClearDepthf(1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::SkipFrameClear() {
  if (!clearPending_) return;
  clearPending_ = false;
  // Nothing of what the frame held is read again: a tiled GPU need not load it.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  const GLenum window[] = {GL_COLOR, GL_DEPTH}, own[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
  glInvalidateFramebuffer(GL_FRAMEBUFFER, 2, framebuffer_ == 0 ? window : own);
}

void Renderer::EndFrame() {
  ClearFrame();
  const size_t texels = gl_->textures.TakeUploadedBytes();
  stats_.bytesTextures += texels;
  stats_.bytesUploaded += texels;
  gl_->textures.EndFrame();
  glBindVertexArray(0);
}

unsigned Renderer::DepthTexture() const { return gl_->depthValid ? gl_->targets.DepthTexture() : 0; }

// --- the scene pass ------------------------------------------------------------

namespace {

struct Counter {
  RenderStats& stats;
  void Sent(size_t RenderStats::*category, size_t bytes) {
    stats.*category += bytes;
    stats.bytesUploaded += bytes;
  }
  void Draw(GLsizei count, size_t firstIndex = 0) {
    if (count <= 0) return;
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(firstIndex * sizeof(uint32_t)));
    ++stats.drawCalls;
    stats.triangles += count / 3;
  }
};

void UploadScenePart(GpuBatch& batch, const SceneGeometry& geo, Counter& counter) {
  batch.Upload(geo.vertices.data(), geo.vertices.size() * sizeof(SceneVertex), geo.indices.data(), geo.indices.size());
  counter.Sent(&RenderStats::bytesMeshes,
               geo.vertices.size() * sizeof(SceneVertex) + geo.indices.size() * sizeof(uint32_t));
}

// A batch rebuilt every frame: only what changed since the last one goes up.
void DrawDynamic(GpuBatch& batch, const SceneGeometry& geo, Counter& counter) {
  counter.Sent(&RenderStats::bytesMeshes,
               batch.UploadChanged(geo.vertices.data(), geo.vertices.size() * sizeof(SceneVertex), geo.indices.data(),
                                   geo.indices.size()));
  if (batch.IndexCount() == 0) return;
  batch.Bind();
  counter.Draw(static_cast<GLsizei>(batch.IndexCount()));
}

// gentle[t]: how many of the faces before face t (and t == face count: of all)
// are gentle; a face is shaded as its last corner says.
void CountGentle(const SceneGeometry& geo, std::vector<uint32_t>& gentle) {
  const size_t faces = geo.indices.size() / 3;
  gentle.assign(faces + 1, 0);
  const uint8_t kGentle = static_cast<uint8_t>(Shading::Gentle);
  for (size_t f = 0; f < faces; ++f) {
    const uint32_t last = geo.indices[3 * f + 2];
    const bool isGentle = last < geo.vertices.size() && geo.vertices[last].shade == kGentle;
    gentle[f + 1] = gentle[f] + (isGentle ? 1 : 0);
  }
}

bool HoldsGentle(const std::vector<uint32_t>& gentle, const IndexRange& r) {
  if (gentle.empty()) return true;  // not known: the program that shades everything
  const size_t last = gentle.size() - 1;
  const size_t from = std::min<size_t>(r.first / 3, last), to = std::min<size_t>((r.first + r.count + 2) / 3, last);
  return gentle[to] != gentle[from];
}

// The runs of a batch that this frame shows, each with `gentleProgram` if it
// holds a gentle face and with `program` if not.
void DrawRanges(GpuBatch& batch, const SceneGeometry& geo, bool upload, const std::vector<IndexRange>& ranges,
                std::vector<uint32_t>& gentle, GlProgram& program, GlProgram& gentleProgram, Counter& counter) {
  if (upload) {
    UploadScenePart(batch, geo, counter);
    CountGentle(geo, gentle);
  }
  if (batch.IndexCount() == 0) return;
  batch.Bind();
  const GlProgram* current = nullptr;
  for (const IndexRange& r : ranges) {
    if (r.first + r.count > batch.IndexCount()) continue;
    const GlProgram* wanted = HoldsGentle(gentle, r) ? &gentleProgram : &program;
    if (wanted != current) {
      wanted->Use();
      current = wanted;
    }
    counter.Draw(static_cast<GLsizei>(r.count), r.first);
  }
}

void DrawFx(GpuBatch& batch, const FxGeometry& geo, TextureCache& textures, GlProgram& program, Counter& counter) {
  if (geo.indices.empty()) return;
  counter.Sent(&RenderStats::bytesEffects,
               batch.UploadChanged(geo.vertices.data(), geo.vertices.size() * sizeof(FxVertex), geo.indices.data(),
                                   geo.indices.size()));
  batch.Bind();
  glActiveTexture(GL_TEXTURE0);
  for (const FxRun& run : geo.runs) {
    glUniform1i(program.Uniform("uTextureIsAlpha"), textures.Bind(run.texture) ? 1 : 0);
    counter.Draw(static_cast<GLsizei>(run.indexCount), run.firstIndex);
  }
}

}  // namespace

void Renderer::DrawScene(const DrawList& list, const Camera& camera) {
  Gl& g = *gl_;
  if (!g.ready) return;
  Counter counter{stats_};
  const Environment& env = list.environment;
  Mat4 viewProj = camera.ViewProjection();

  g.sceneBatcher.Build(list, camera);
  g.effectBatcher.Build(list, camera, g.sceneBatcher.AutoShadows());
  stats_.culled += g.sceneBatcher.Culled();
  // Before any draw of this frame, so that no queued draw holds the texture.
  counter.Sent(&RenderStats::bytesParts, UploadParts(g.sceneBatcher.Parts(), g.partTexture, g.partRows, g.partsSent));
  stats_.staticRebuilt = stats_.staticRebuilt || g.sceneBatcher.StaticChanged();

  // The world goes to its own (multisampled) framebuffer and is then drawn
  // over the frame's target, whatever kind of framebuffer that is.
  bool own = g.targets.Ensure(width_, height_);
  if (!own) ClearFrame();
  bool wantDepth = own && camera.depthTextureMode == DepthTextureMode::Depth;
  glBindFramebuffer(GL_FRAMEBUFFER, own ? g.targets.Framebuffer() : framebuffer_);
  glViewport(0, 0, width_, height_);
  if (own) {
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(clear_.r, clear_.g, clear_.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  // Sky first, behind everything.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  g.sky.Use();
  glUniformMatrix4fv(g.sky.Uniform("uInvViewProj"), 1, GL_FALSE, viewProj.Inverse().m);
  SetColor3(g.sky.Uniform("uZenith"), env.skyZenith);
  SetColor3(g.sky.Uniform("uHorizon"), env.skyHorizon);
  SetColor3(g.sky.Uniform("uBelow"), env.belowHorizon);
  glBindVertexArray(g.skyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  stats_.triangles += 1;
  // The sky left the frame opaque; nothing after it may thin that (a web page would show through).
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);

  // Opaque meshes: the static batch and the moving ones.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // front faces are clockwise seen from outside, in a left-handed world
  Vec3 toSun = (-env.sunDirection).Normalized();
  for (GlProgram* p : {&g.sceneGentle, &g.sceneWorldGentle, &g.scene, &g.sceneWorld}) {
    p->Use();
    glUniformMatrix4fv(p->Uniform("uViewProj"), 1, GL_FALSE, viewProj.m);
    glUniform3f(p->Uniform("uEye"), camera.position.x, camera.position.y, camera.position.z);
    glUniform3f(p->Uniform("uToSun"), toSun.x, toSun.y, toSun.z);
    SetColor3(p->Uniform("uSunColor"), env.sunColor);
    SetColor3(p->Uniform("uAmbientSky"), env.ambientSky);
    SetColor3(p->Uniform("uAmbientGround"), env.ambientGround);
    SetColor3(p->Uniform("uFogColor"), env.skyHorizon);
    glUniform2f(p->Uniform("uFogRange"), env.fogStart, env.fogEnd);
  }
  DrawRanges(g.staticBatch, g.sceneBatcher.Static(), g.sceneBatcher.StaticChanged(), g.sceneBatcher.StaticRanges(),
             g.staticGentle, g.sceneWorld, g.sceneWorldGentle, counter);
  // Baked in their own space: uploaded again only when the layout changed.
  DrawRanges(g.moving, g.sceneBatcher.Moving(), g.sceneBatcher.MovingChanged(), g.sceneBatcher.MovingRanges(),
             g.movingGentle, g.scene, g.sceneGentle, counter);

  // Contact shadows darken what lies under them.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -2.0f);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
  g.fx.Use();
  glUniformMatrix4fv(g.fx.Uniform("uViewProj"), 1, GL_FALSE, viewProj.m);
  glUniform1i(g.fx.Uniform("uSoft"), 0);
  DrawFx(g.shadows, g.effectBatcher.Shadows(), g.textures, g.fx, counter);
  glDisable(GL_POLYGON_OFFSET_FILL);

  // Soft particles read a copy of the depth: the attached one may not be sampled.
  if (wantDepth) {
    g.targets.ResolveDepth();
    g.depthValid = true;
  }

  // Glass, then the effects, blended over the scene.
  BlendAlpha();
  glEnable(GL_CULL_FACE);
  g.sceneWorldGentle.Use();
  DrawDynamic(g.transparent, g.sceneBatcher.Transparent(), counter);
  glDisable(GL_CULL_FACE);
  g.fx.Use();
  glUniform1i(g.fx.Uniform("uSoft"), wantDepth ? 1 : 0);
  if (wantDepth) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, g.targets.DepthTexture());
    glActiveTexture(GL_TEXTURE0);
    glUniform2f(g.fx.Uniform("uViewport"), static_cast<float>(width_), static_cast<float>(height_));
    glUniform2f(g.fx.Uniform("uClip"), camera.nearClip, camera.farClip);
  }
  DrawFx(g.effects, g.effectBatcher.Effects(), g.textures, g.fx, counter);
  glUniform1i(g.fx.Uniform("uSoft"), 0);
  glDisable(GL_DEPTH_TEST);
  DrawFx(g.onTop, g.effectBatcher.OnTop(), g.textures, g.fx, counter);

  if (wantDepth) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
  }
  if (own) {
    // The present covers the whole frame.
    SkipFrameClear();
    g.targets.Present(framebuffer_);
    ++stats_.drawCalls;
    stats_.triangles += 1;
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// --- the overlay pass ----------------------------------------------------------

void Renderer::DrawOverlay(const Overlay& overlay) {
  Gl& g = *gl_;
  if (!g.ready || overlay.Indices().empty()) return;
  Counter counter{stats_};
  ClearFrame();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  BlendAlpha();
  g.overlay.Use();
  float ow = overlay.Width() > 0 ? static_cast<float>(overlay.Width()) : static_cast<float>(width_);
  float oh = overlay.Height() > 0 ? static_cast<float>(overlay.Height()) : static_cast<float>(height_);
  glUniform2f(g.overlay.Uniform("uScreen"), ow, oh);
  const auto& verts = overlay.Vertices();
  const auto& idx = overlay.Indices();
  counter.Sent(
      &RenderStats::bytesOverlay,
      g.overlayBatch.UploadChanged(verts.data(), verts.size() * sizeof(OverlayVertex), idx.data(), idx.size()));
  g.overlayBatch.Bind();
  glActiveTexture(GL_TEXTURE0);
  float sx = width_ / ow, sy = height_ / oh;
  for (const OverlayCommand& c : overlay.Commands()) {
    if (c.scissor) {
      glEnable(GL_SCISSOR_TEST);
      int x0 = static_cast<int>(std::floor(c.scissorRect.x * sx)),
          y0 = static_cast<int>(std::floor(c.scissorRect.y * sy));
      int x1 = static_cast<int>(std::ceil((c.scissorRect.x + c.scissorRect.width) * sx));
      int y1 = static_cast<int>(std::ceil((c.scissorRect.y + c.scissorRect.height) * sy));
      glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glUniform1i(g.overlay.Uniform("uTextureIsAlpha"), g.textures.Bind(c.texture) ? 1 : 0);
    counter.Draw(static_cast<GLsizei>(c.indexCount), c.firstIndex);
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

}  // namespace pel
