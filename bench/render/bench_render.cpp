// The picture of the busiest shipped level (03-hostage-yard, the slowest to draw of the three)
// against the same frame with only the sky, the ground and the canvas, in one run, on
// whatever GL the display offers (llvmpipe under Xvfb here) at the window's 540 x 960:
//  draw_level   the level's frame drawn and finished (glFinish) / the bare frame the same way.
// The level is played by the bot for two seconds first, so shots and trails are in flight;
// then the scene stands still and only the drawing repeats. Absolute medians follow as info.
// Needs a display: without DISPLAY it says so and exits 0.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/run.h"
#include "app/session.h"
#include "app/window.h"
#include "bench_runner.h"
#include "host/core/component.h"
#include "host/core/scene.h"
#include "host/fx/line_renderer.h"
#include "host/fx/mesh_renderer.h"
#include "host/fx/particle_system.h"
#include "host/fx/trail_renderer.h"
#include "host/input/input.h"
#include "host/render/scene_renderer.h"

namespace {

namespace fs = std::filesystem;

struct Stage {
  app::RunOptions options;
  app::RunInputs inputs;
  app::RunSetup setup;
  app::Window window;
  std::unique_ptr<host::SceneRenderer> renderer;
  std::unique_ptr<app::Session> session;
  std::vector<host::Component*> world;  // what draws in the world, switched off for the bare frame
  int width = 0, height = 0;

  bool Open() {
    const fs::path prefs = fs::temp_directory_path() / ("orbit-bench-render-" + std::to_string(::getpid()) + ".json");
    std::ofstream(prefs) << R"({"Level": 3})";
    options.prefs = prefs.string();
    options.autoplay = true;
    std::ostringstream err;
    std::string error;
    if (app::ReadRunInputs(options, inputs, err) != app::kExitOk || setup.Start(options, inputs, err) != app::kExitOk) {
      std::cerr << "bench_render: " << err.str();
      return false;
    }
    if (!window.Open(true, error) || !(renderer = host::SceneRenderer::Create(error))) {
      std::cerr << "bench_render: " << error << '\n';
      return false;
    }
    window.DrawableSize(width, height);
    session = std::make_unique<app::Session>(inputs, true, err);
    for (long long frame = 1; frame <= 180; ++frame) session->Frame(frame, app::kHeadlessFrameSeconds);
    for (host::Component* c : session->scene().liveComponents())
      if (dynamic_cast<host::Renderer*>(c) || dynamic_cast<host::LineRenderer*>(c) ||
          dynamic_cast<host::TrailRenderer*>(c) || dynamic_cast<host::ParticleSystem*>(c))
        world.push_back(c);
    std::remove(prefs.c_str());
    return true;
  }

  void ShowWorld(bool on) {
    for (host::Component* c : world) c->SetEnabled(on);
  }

  void Draw() {
    renderer->Draw(session->scene(), host::Input::screenSize(), width, height);
    renderer->Finish();
  }
};

Stage* g_stage = nullptr;

void BM_DrawLevel(benchmark::State& state) {
  g_stage->ShowWorld(true);
  for (auto _ : state) g_stage->Draw();
  state.counters["meshes"] = g_stage->renderer->lastFrame().meshes;
}

void BM_DrawBare(benchmark::State& state) {
  g_stage->ShowWorld(false);
  for (auto _ : state) g_stage->Draw();
  state.counters["meshes"] = g_stage->renderer->lastFrame().meshes;
}

BENCHMARK(BM_DrawLevel)->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawBare)->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY")) {
    std::printf("bench_render: no display (DISPLAY is not set); run it under xvfb-run\n");
    return 0;
  }
  // The scene, the window and the GL context go with the process: the game's static state
  // is torn down before a static Stage would be, so none is.
  g_stage = new Stage;
  if (!g_stage->Open()) return 1;
  const int status = bench::Main(argc, argv, 5, [](const bench::Medians& m) {
    const bool ratio = bench::PrintRatio("draw_level", m, "BM_DrawLevel", "BM_DrawBare");
    if (ratio)
      std::printf("info draw_level_median_ms %.2f\ninfo draw_bare_median_ms %.2f\n", m.Of("BM_DrawLevel") * 1e3,
                  m.Of("BM_DrawBare") * 1e3);
    return ratio;
  });
  std::fflush(nullptr);
  std::_Exit(status);
}
