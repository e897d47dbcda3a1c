// The route between screens: one scene factory per screen, each defined beside its
// screen, so a screen or popup names where it goes without knowing that screen's
// class. Each answers a new scene holding a newly built screen, or null when the
// build fails (a caller replacing the scene with null stays where it is).
#pragma once

#include <memory>

#include "platform/engine/node.h"

namespace scenes {

std::unique_ptr<engine::scene> loading_screen();
std::unique_ptr<engine::scene> main_screen();
std::unique_ptr<engine::scene> level_screen();     // the case board
std::unique_ptr<engine::scene> bg_selection();     // the scene selection of the current case
std::unique_ptr<engine::scene> case_1();           // the search of the current scene
std::unique_ptr<engine::scene> case_1_autopsy();   // the lab of the scene just searched
std::unique_ptr<engine::scene> evidence_screen();  // the suspect screen of the case

}  // namespace scenes
