// The test kit: run a screen, step virtual time, touch at design points and read
// what the screen shows. Every game test drives the engine through the same input
// queue and frame stepping that the host uses.
//
// Every test runs on an engine context of its own, made before the test and
// dropped after it (test_main.cpp), so nothing a test leaves behind reaches the
// next, whether or not it cleans up.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/context.h"
#include "platform/engine/director.h"
#include "platform/engine/node.h"

namespace kit {

// The device of every test: a 1024 x 768 frame with the design resolution 1024 x
// 768 exact fit already set, no asset folders and no placeholder table (every
// picture is 100 x 100 unless a test gives it a size, quietly), the settings store
// in memory, only the ad class stand-in registered (answering "NO" and "0") and
// the random source seeded with 1.
const engine::device_setup& test_device();

// A fixture that starts from the test device and every game global at its start
// value, and drops the running scene at its end, while the fixture's members (a
// test's spies and flags) still live. Tests derive their fixtures from it.
class engine_test : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// Resets the engine as a whole to the test device, and every game global.
void reset_all();
// What the kit itself keeps between tests (the script being written) let go
// without writing to it; the test main calls it at every test's edges.
void forget_script();

// Runs s as the first scene, or replaces the running one and steps a frame so the
// replacement takes effect.
void run(std::unique_ptr<engine::scene> s);
engine::scene* running_scene();
// The running scene's first layer (the screen), or null.
engine::layer* screen();
template <class T>
T* screen_as() {
  return dynamic_cast<T*>(screen());
}

void step_frames(int n = 1);
// Steps whole frames until at least s seconds of virtual time have passed.
void step_seconds(double s);

// Touches at design-space points (x right, y up), converted to device pixels and
// queued; each call steps one frame so the event is delivered.
void tap(float x, float y);
void press(float x, float y, int id = 0);
void move(float x, float y, int id = 0);
void release(float x, float y, int id = 0);
// A press at from, one move to to and the release there: three frames.
void drag(engine::vec2 from, engine::vec2 to);
// Queues without stepping (several events in one frame).
void queue_tap(float x, float y);
void key();  // a key release, then one frame

// From now on every touch, key and frame stepped through this kit is also written
// into `script` as scenario lines for `velkrin --script` (tap, down, move, up,
// key, frames), so that a road played here can be played again by the program.
// Null stops writing and completes the last line. A script has one finger, so
// touches of other ids are not written, nor inputs queued on the director
// directly (a cancelled touch).
void write_script_to(std::string* script);
// A line of the caller's own (a `store` or `launch` line) where the script stands.
void script_line(std::string_view line);

// Finding nodes in the running scene (depth first, drawing order).
std::vector<engine::node*> find_all(std::string_view picture);
engine::node* find(std::string_view picture);  // the first, or null
std::vector<engine::node*> find_kind(std::string_view kind);
std::vector<engine::node*> all_nodes();
// The node's anchor point in design space.
engine::vec2 world_position(const engine::node* n);
// Whether the node and all its ancestors are visible.
bool shown(const engine::node* n);

}  // namespace kit
