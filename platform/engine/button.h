// Image buttons and the horizontal scroll view.
//
// A button is made from a normal and a pressed picture. It takes every touch that
// begins on it from creation on, with or without a callback, and swallows it; a
// hidden button, or one with a hidden ancestor, takes none. It reports began,
// moved, ended (released over it) and cancelled (released elsewhere, or taken over
// by a scroll) to its callback, with itself as the sender.
//
// A scroll view drags its inner container sideways, held within its ends. A press
// that begins on a button inside it and moves more than 10 design units becomes a
// scroll, and the button gets cancelled.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/node.h"

namespace engine {

enum class button_event { began, moved, ended, cancelled };

class button : public node {
 public:
  using callback = std::function<void(button* sender, button_event e)>;

  static std::unique_ptr<button> create(std::string_view normal, std::string_view pressed);
  const char* kind() const override { return "button"; }
  std::string_view picture() const override { return pressed_now_ ? pressed_ : normal_; }
  void set_callback(callback cb) { callback_ = std::move(cb); }
  bool is_pressed() const { return pressed_now_; }

 private:
  friend class scroll_view;
  void cancel_press();
  std::string normal_, pressed_;
  callback callback_;
  bool pressed_now_ = false;
};

class scroll_view : public node {
 public:
  // view: the visible window; the container starts at the left end.
  static std::unique_ptr<scroll_view> create(size2 view, size2 container);
  const char* kind() const override { return "scroll"; }
  // Children go into the container, which moves when the view scrolls.
  node* container() const { return container_; }
  size2 view_size() const { return content_size(); }
  // The container's offset: 0 at the left end, down to view - container at the right.
  float offset() const;
  void set_offset(float x);  // held within the ends

  static constexpr float scroll_threshold = 10;

 private:
  node* container_ = nullptr;
};

}  // namespace engine
