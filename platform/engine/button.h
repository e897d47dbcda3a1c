// Image buttons and the horizontal scroll view.
//
// A button is made from a normal and a pressed picture. It takes every touch that
// begins on it from creation on, with or without a callback, and swallows it; a
// hidden button, or one with a hidden ancestor, takes none. It reports began,
// moved, ended (released over it) and cancelled (released elsewhere, or taken over
// by a scroll) to its callback, with itself as the sender. "On it" means inside its
// bounding box, in its parent's space; inside a scroll view, also inside the view.
//
// A scroll view drags its inner container sideways, held within its ends. A press
// that begins on a button inside it and moves more than 10 design units from where
// it began becomes a scroll, and the button gets cancelled. The button keeps the
// touch (it swallowed it) and hands its moves to the nearest scroll view above it.
// A touch that begins in the view but on no button drags the view at once.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/node.h"

namespace engine {

enum class button_event { began, moved, ended, cancelled };

class scroll_view;

class button : public node {
 public:
  using callback = std::function<void(button* sender, button_event e)>;

  // Its content size is the normal picture's; anchor at the centre.
  static std::unique_ptr<button> create(std::string_view normal, std::string_view pressed);
  const char* kind() const override { return "button"; }
  std::string_view picture() const override { return pressed_now_ ? pressed_ : normal_; }
  void set_callback(callback cb) { callback_ = std::move(cb); }
  // True while a press that began on it is held over it.
  bool is_pressed() const { return pressed_now_; }

 protected:
  void draw(draw_list& out, const draw_state& at) const override;

 private:
  friend class scroll_view;
  enum class press { none, held, scrolling };
  bool began(const touch& t);
  void moved(const touch& t);
  void ended(const touch& t);
  void cancelled(const touch& t);
  bool over(const touch& t) const;
  void report(button_event e);
  void cancel_press();
  std::string normal_, pressed_;
  callback callback_;
  bool pressed_now_ = false;
  press press_ = press::none;
  int touch_id_ = 0;
  scroll_view* scroller_ = nullptr;  // while its scroll view has taken the press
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

 protected:
  bool clips_children() const override { return true; }

 private:
  friend class button;
  // A button's held press moved: past the threshold it becomes a scroll.
  void button_moved(button* b, const touch& t);
  // Scrolls by the touch's last horizontal move, in the view's own space.
  void drag(const touch& t);
  node* container_ = nullptr;
  bool dragging_ = false;
  int touch_id_ = 0;
};

}  // namespace engine
