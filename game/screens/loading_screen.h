// The loading screen, first scene of every run: a title animation, a bar that
// fills with its percentage over about five seconds while a small animation loops,
// then a play button sliding in from below. Nothing is loaded meanwhile; the bar is
// only timed. Unlike the later screens it keeps clear of the banner helper, asks
// for no banner and ignores keys.
#pragma once

#include <memory>

#include "game/shell/screen_kit.h"
#include "platform/engine/geometry.h"
#include "platform/engine/input.h"
#include "platform/engine/label.h"
#include "platform/engine/node.h"
#include "platform/engine/progress_timer.h"

class loading_screen : public shell::screen<loading_screen> {
 public:
  bool init() override;

  bool onTouchBegan(const engine::touch& t);

  // Starts the bar 0.1 s after the title animation.
  void progressbar_fill_start(float dt);
  // Every 0.1 s: the bar gains 2 until it is full; the run after that brings the
  // play button in.
  void progress_done(float dt);

  engine::sprite* background = nullptr;
  engine::sprite* title = nullptr;
  engine::sprite* more_games_button = nullptr;
  engine::sprite* progress_frame = nullptr;
  engine::progress_timer* progress_bar = nullptr;
  engine::label* percentage_label = nullptr;
  engine::sprite* loading_animation = nullptr;
  engine::sprite* play_button = nullptr;
};
