// A node with timer methods that records when each of its calls came, for the
// engine's own tests.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/director.h"
#include "platform/engine/node.h"
#include "tests/support/test_kit.h"

namespace probe_kit {

struct call {
  std::string name;
  std::uint64_t frame;
  bool operator==(const call&) const = default;
};

inline std::uint64_t frame_now() { return engine::director::instance().frame_count(); }

class probe : public engine::node {
 public:
  // Every call of every probe, in the order they happened.
  std::vector<call>* log = nullptr;
  std::function<void()> on_a, on_b, on_c;
  bool* destroyed = nullptr;

  ~probe() override {
    if (destroyed) *destroyed = true;
  }
  void a(float) { record("a", on_a); }
  void b(float) { record("b", on_b); }
  void c(float) { record("c", on_c); }

  void note(const std::string& name) { log->push_back({name, frame_now()}); }

 private:
  void record(const std::string& name, const std::function<void()>& then) {
    note(name);
    if (then) then();
  }
};

// The frames at which `name` was logged.
inline std::vector<std::uint64_t> frames_of(const std::vector<call>& log, const std::string& name) {
  std::vector<std::uint64_t> out;
  for (const call& c : log) {
    if (c.name == name) out.push_back(c.frame);
  }
  return out;
}

// The names in the log, in order.
inline std::vector<std::string> names(const std::vector<call>& log) {
  std::vector<std::string> out;
  for (const call& c : log) out.push_back(c.name);
  return out;
}

// A fixture with a running scene holding one probe.
class probe_test : public kit::engine_test {
 protected:
  void SetUp() override {
    kit::engine_test::SetUp();
    auto s = engine::scene::create();
    p = s->add_child(make_probe());
    kit::run(std::move(s));
  }
  std::unique_ptr<probe> make_probe() {
    auto n = std::make_unique<probe>();
    n->log = &log;
    return n;
  }
  // The frame that the next step_frame() will run.
  std::uint64_t next_frame() const { return frame_now() + 1; }

  std::vector<call> log;
  probe* p = nullptr;
};

}  // namespace probe_kit
