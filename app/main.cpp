// orbit-strike: the game's executable, headless runs and the level check; a run with a window
// hands its command line over to orbit-strike-window. Everything else lives in app/runner.
#include <iostream>
#include <string>
#include <vector>

#include "app/huge_heap.h"
#include "app/runner.h"

int main(int argc, char** argv) {
  app::HugePageHeap();
  app::Frontend frontend;
  frontend.leaveSceneAtExit = true;
  return app::Run(std::vector<std::string>(argv, argv + argc), std::cout, std::cerr, frontend);
}
