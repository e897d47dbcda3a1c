/*
 * Builds one JSON object from the state of the running game. dump_state finds the running scene
 * and its layer, then passes a single json_writer through the write_ helpers, so the order of
 * those calls is the order of the members in the output. Most helpers only read, but write_audio
 * and write_ads take entries out of lists kept by the audio engine and the ad bridge, so one dump
 * changes what the next one reports. A missing scene, layer, picture or music file still gives its
 * member, as null or an empty array.
 */
#include "host/core/dump.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>
#include <vector>

#include "game/shell/progress.h"
#include "host/core/json_writer.h"
#include "host/core/session.h"
#include "platform/android/vorbelle_kivra.h"
#include "platform/audio.h"
#include "platform/engine/director.h"
#include "platform/engine/label.h"
#include "platform/engine/node.h"
#include "platform/engine/progress_timer.h"
#include "platform/settings_store.h"

namespace host {

namespace {

void write_globals(json_writer& j) {
  j.key("globals").begin_object();
  // The keys come from the table of persisted values, and each number is read through its pointer
  // at dump time. The globals below are named by hand, so a further one outside the table shows up
  // only if it gets its own line.
  for (const persisted_value& v : persisted_values()) j.key(v.key).value(*v.global);
  j.key("CASE_1_OBJECT").value(CASE_1_OBJECT);
  j.key("CASE_2_OBJECT").value(CASE_2_OBJECT);
  j.key("CASE_3_OBJECT").value(CASE_3_OBJECT);
  j.key("CASE_4_OBJECT").value(CASE_4_OBJECT);
  j.key("CASE_5_OBJECT").value(CASE_5_OBJECT);
  j.key("CASE_6_OBJECT").value(CASE_6_OBJECT);
  j.key("NEXT_HINT_BLINK").value(NEXT_HINT_BLINK);
  j.key("hint_pointer").value(hint_pointer);
  j.key("open_check").value(open_check);
  j.key("evidence_fail").value(evidence_fail);
  j.key("Device_Resosultion_Height").value(Device_Resosultion_Height);
  j.end_object();
}

void write_store(json_writer& j, const session& s) {
  const platform::settings_store& store = *platform::settings_store::instance();
  j.key("store").begin_object();
  for (const auto& [k, v] : store.values()) {
    j.key(k);
    if (const int* n = std::get_if<int>(&v)) {
      j.value(*n);
    } else {
      // Whatever is not an int is read as a bool; std::get would throw if the variant held a third
      // type.
      j.value(std::get<bool>(v));
    }
  }
  j.end_object();
  const auto& counts = store.counts();
  j.key("store_counts").begin_object();
  j.key("reads").value(counts.reads);
  // Only the writes are corrected: 5 counted with 2 preset gives 3.
  j.key("writes").value(counts.writes - s.preset_writes());
  j.key("flushes").value(counts.flushes);
  j.end_object();
}

void write_audio(json_writer& j, const session& s) {
  platform::audio_engine& audio = platform::audio_engine::instance();
  j.key("audio").begin_object();
  j.key("music");
  if (audio.music_file().empty()) {
    j.null();
  } else {
    j.value(audio.music_file());
  }
  j.key("playing").value(audio.is_background_music_playing());
  j.key("music_volume").value(audio.music_volume());
  j.key("effects_volume").value(audio.effects_volume());
  j.end_object();

  j.key("sounds").begin_array();
  for (const auto& e : audio.take_new_effects()) {
    j.begin_object();
    j.key("file").value(e.file);
    // Once launched, times count from the launch: a sound at 3.5 with the launch at 2.0 is written
    // as 1.5, and one played before the launch comes out negative.
    j.key("t").seconds(s.launched() ? e.t - s.launch_time() : e.t);
    j.key("loop").value(e.loop);
    j.end_object();
  }
  j.end_array();
}

void write_ads(json_writer& j) {
  j.key("ads").begin_array();
  for (const auto& call : android::vorbelle_kivra::instance().take_new_calls()) {
    j.begin_object();
    j.key("method").value(call.method);
    j.key("args").begin_array();
    for (int a : call.args) j.value(a);
    j.end_array();
    j.end_object();
  }
  j.end_array();
}

// Only direct children of the scene are searched and the first layer wins; the result supplies
// both the scene name and the layer member.
const engine::layer* screen_layer(const engine::scene* sc) {
  if (!sc) return nullptr;
  for (const auto& child : sc->children()) {
    if (auto* l = dynamic_cast<const engine::layer*>(child.get())) return l;
  }
  return nullptr;
}

void write_layer(json_writer& j, const engine::layer* l) {
  j.key("layer");
  if (!l) {
    j.null();
    return;
  }
  j.begin_object();
  j.key("tag").value(l->tag());
  j.key("anchor_x").value(l->anchor().x);
  j.key("anchor_y").value(l->anchor().y);
  j.key("scale_x").value(l->scale_x());
  j.key("scale_y").value(l->scale_y());
  j.end_object();
}

// Every node in the order the engine draws them: children below z 0 before their
// parent, the rest after, then by global z; hidden ones too.
void collect(const engine::node* n, std::vector<const engine::node*>& out) {
  const auto& kids = n->children();
  std::size_t i = 0;
  // Stops at the first child that is not below 0, so it relies on the children being sorted by
  // local z. With children at -1, 0 and 2 the order is -1, the parent, 0, 2.
  for (; i < kids.size() && kids[i]->local_z() < 0; ++i) collect(kids[i].get(), out);
  out.push_back(n);
  for (; i < kids.size(); ++i) collect(kids[i].get(), out);
}

void write_node(json_writer& j, const engine::node& n) {
  j.begin_object();
  j.key("type").value(n.kind());
  j.key("picture");
  if (n.picture().empty()) {
    j.null();
  } else {
    j.value(n.picture());
  }
  j.key("text");
  // An empty label gives an empty string, so null marks a node that is no label.
  if (auto* l = dynamic_cast<const engine::label*>(&n)) {
    j.value(l->text());
  } else {
    j.null();
  }
  const engine::size2 size = n.content_size();
  // The anchor is a fraction of the size: 0.5, 0.5 on a 200 by 100 node gives the local point 100,
  // 50, which is then converted to world space.
  const engine::vec2 world =
      n.convert_to_world_space({n.anchor().x * size.width, n.anchor().y * size.height});
  j.key("x").value(n.position().x);
  j.key("y").value(n.position().y);
  j.key("world_x").value(world.x);
  j.key("world_y").value(world.y);
  j.key("anchor_x").value(n.anchor().x);
  j.key("anchor_y").value(n.anchor().y);
  j.key("width").value(size.width);
  j.key("height").value(size.height);
  j.key("scale_x").value(n.scale_x());
  j.key("scale_y").value(n.scale_y());
  j.key("rotation").value(n.rotation());
  j.key("opacity").value(n.opacity());
  j.key("visible").value(n.visible());
  j.key("z").value(n.local_z());
  if (auto* bar = dynamic_cast<const engine::progress_timer*>(&n)) {
    j.key("percentage").value(bar->percentage());
  }
  j.end_object();
}

void write_nodes(json_writer& j, const engine::scene* sc) {
  std::vector<const engine::node*> nodes;
  if (sc) collect(sc, nodes);
  // The sort must be stable: nodes of equal global z keep the tree order from collect.
  std::stable_sort(nodes.begin(), nodes.end(), [](const engine::node* a, const engine::node* b) {
    return a->global_z() < b->global_z();
  });
  j.key("nodes").begin_array();
  for (const engine::node* n : nodes) write_node(j, *n);
  j.end_array();
}

}  // namespace

// typeid on a reference gives the object's actual class. The demangled text is allocated with
// malloc, so it is copied into the string before being freed; if demangling fails, the mangled
// name is returned and free gets a harmless null.
std::string class_name(const engine::node& n) {
  const char* mangled = typeid(n).name();
  int status = 0;
  char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && plain ? plain : mangled;
  std::free(plain);
  return name;
}

std::string dump_state(const session& s) {
  const engine::director& d = engine::director::instance();
  const engine::scene* sc = d.running_scene();
  const engine::layer* l = screen_layer(sc);

  json_writer j;
  j.begin_object();
  j.key("t").seconds(s.t());
  j.key("frame").value(s.frame());
  j.key("scene");
  if (l) {
    j.value(class_name(*l));
  } else {
    j.null();
  }
  j.key("paused").value(d.is_paused());
  j.key("ended").value(d.has_ended());
  write_globals(j);
  write_store(j, s);
  write_audio(j, s);
  write_ads(j);
  write_layer(j, l);
  write_nodes(j, sc);
  j.end_object();
  return j.str();
}

}  // namespace host
