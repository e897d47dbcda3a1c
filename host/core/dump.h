// The scenario's `dump`: the game's state as one line of JSON.
//
// The members are fixed, so that outside checks can rely on them: t, frame,
// scene, paused, ended, globals, store, store_counts, audio, sounds, ads, layer
// and nodes. `sounds` and `ads` hold what happened since the previous dump; the
// store's write count leaves out the values a script preset.
#pragma once

#include <string>

namespace engine {
class node;
}

namespace host {

class session;

// Takes the sounds and ad calls since the previous dump.
std::string dump_state(const session& s);

// The class name of a node ("loading_screen").
std::string class_name(const engine::node& n);

}  // namespace host
