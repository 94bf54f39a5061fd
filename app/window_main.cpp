// orbit-strike-window: the game's executable with the window frontend (SDL2 and OpenGL), which
// orbit-strike starts for every run that is not headless.
#include <iostream>
#include <string>
#include <vector>

#include "app/huge_heap.h"
#include "app/runner.h"
#include "app/window_frontend.h"

int main(int argc, char** argv) {
  app::HugePageHeap();
  app::Frontend frontend;
  frontend.window = &app::RunWindow;
  frontend.leaveSceneAtExit = true;
  return app::Run(std::vector<std::string>(argv, argv + argc), std::cout, std::cerr, frontend);
}
