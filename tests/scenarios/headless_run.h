// HeadlessRun: the fixture of the scenario tests. Each test gets a folder of its own with three
// tiny level files told apart by their orbit (01: centre (0, 1, 0), radius 11, pitch +-1,
// height +-2; 02 and 03 likewise with 2 and 3), each with one enemy shut in a crate, runs the
// built executable as a subprocess
// (the game's static state lasts a process) and reads what it wrote.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace scenario {

namespace fs = std::filesystem;
using nlohmann::json;

// Gives a level the one enemy the game needs to accept it (a level is won when its last enemy
// dies), shut in a crate of destroyable blocks on a small floor at the origin, its gun's sight
// too short to leave the crate: it stays out of play unless a test shoots its way in.
inline json WithCratedEnemy(json level) {
  json blocks = json::array({{{"id", "floor"}, {"position", {0, -0.5, 0}}, {"size", {5, 1, 5}}}});
  const json walls[] = {{{"id", "north"}, {"position", {0, 1, 1.5}}, {"size", {4, 2, 1}}},
                        {{"id", "south"}, {"position", {0, 1, -1.5}}, {"size", {4, 2, 1}}},
                        {{"id", "east"}, {"position", {1.5, 1, 0}}, {"size", {1, 2, 2}}},
                        {{"id", "west"}, {"position", {-1.5, 1, 0}}, {"size", {1, 2, 2}}},
                        {{"id", "lid"}, {"position", {0, 2.5, 0}}, {"size", {4, 1, 4}}}};
  for (json wall : walls) {
    wall["destroyable"] = true;
    blocks.push_back(wall);
  }
  level["blocks"] = blocks;
  level["enemies"] = json::array({{{"id", "crated"}, {"position", {0, 0, 0}}, {"gun", {{"range", 0.01}}}}});
  level["enemyCount"] = 1;
  return level;
}

class HeadlessRun : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("orbit-scenario-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "levels");
    // Three tiny levels told apart by their orbit.
    for (int i = 1; i <= 3; ++i)
      Write("levels/0" + std::to_string(i) + "-tiny.json", WithCratedEnemy(json{{"levelCenter", {0, i, 0}},
                                                                                {"distanceFromCenter", 10 + i},
                                                                                {"rotationLimit", {-i, i}},
                                                                                {"heightLimit", {-2 * i, 2 * i}}})
                                                               .dump());
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name, std::ios::binary) << text; }
  std::string Read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // Runs the game; stderr goes to a file, returned through `err`.
  int Game(const std::vector<std::string>& args, std::string* err = nullptr) {
    // ORBIT_STRIKE_UNDER_TEST, when set, names another build of the executable to check.
    const char* other = std::getenv("ORBIT_STRIKE_UNDER_TEST");
    std::string command = "'" + std::string(other && *other ? other : ORBIT_STRIKE_EXE) + "'";
    for (const std::string& a : args) command += " '" + a + "'";
    command += " >'" + Path("out.txt") + "' 2>'" + Path("err.txt") + "'";
    int status = std::system(command.c_str());
    if (err) *err = Read("err.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::vector<json> TraceLines(const std::string& name) const {
    std::vector<json> lines;
    std::istringstream in(Read(name));
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
  }

  fs::path dir_;
};

}  // namespace scenario
