// orbit-strike: the game's executable. Everything but the hand-over lives in app/runner.
#include <iostream>
#include <string>
#include <vector>

#include "app/runner.h"

int main(int argc, char** argv) {
  return app::Run(std::vector<std::string>(argv, argv + argc), std::cout, std::cerr);
}
