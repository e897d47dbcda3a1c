// The node tree: node, scene, layer and sprite.
//
// A parent owns its children (std::unique_ptr); a director owns its scenes;
// screens keep plain pointers to the nodes they made. A node may also own parts
// that are not its children (a label's letters). A removed node is kept
// until the end of the frame, so a callback may remove its own node safely.
//
// Where a node is (position, anchor, scale, rotation) is kept apart from what it
// draws (a sprite's picture, a label's text, a bar's fill). Opacity is a whole
// number 0..255 and reads back exactly what was set or animated, because the game
// stores step codes in it.
//
// Timers are per node and keyed by member method: one pending run per node and
// method. A node also runs timers for an object that is not a node (a piece of a
// screen kept as a plain member), keyed by that object and its method; they share
// the node's clock and list, so ordering is the same for both. Actions run in the
// order they were started. Both start counting only while their node is part of
// the running scene.
//
// Each kind of node says what it shows by putting a record into the draw list
// (draw_list.h); a plain node, a scene or a layer shows nothing of its own.
#pragma once

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/geometry.h"
#include "platform/engine/input.h"

namespace engine {

class action;
class draw_list;
class node;
struct draw_state;

struct vec3 {
  float x = 0, y = 0, z = 0;
};

// A member timer method of a node class, called with the elapsed interval.
using timer_method = void (node::*)(float);

// What a timer is keyed by: the object it calls, the object's type and the member
// method, kept as the pointer's bytes so one key type serves every class. Two
// requests with equal keys are the same timer.
struct timer_key {
  void* owner = nullptr;
  const void* type = nullptr;
  std::array<unsigned char, 2 * sizeof(void*)> method{};
  void (*call)(const timer_key&, float) = nullptr;

  template <class T>
  static timer_key of(T* owner, void (T::*m)(float));
  bool operator==(const timer_key& o) const {
    return owner == o.owner && type == o.type && method == o.method;
  }
};

inline constexpr unsigned repeat_forever = static_cast<unsigned>(-1);

class node {
 public:
  node();
  virtual ~node();
  node(const node&) = delete;
  node& operator=(const node&) = delete;

  static std::unique_ptr<node> create();

  // The kind shown by dumps and the test kit: node, scene, layer, sprite, label, bar,
  // particles, draw, button, scroll.
  virtual const char* kind() const { return "node"; }
  // The picture file this node draws, or empty.
  virtual std::string_view picture() const { return {}; }

  // --- tree ---
  // Adds a child at local z-order z; equal z draws in the order of adding. A null
  // child is ignored and answers null, so a failed factory can be passed straight in.
  template <class T>
  T* add_child(std::unique_ptr<T> child, int z = 0) {
    T* raw = child.get();
    if (raw) attach(std::unique_ptr<node>(std::move(child)), z);
    return raw;
  }
  template <class T>
  T* add_child(std::unique_ptr<T> child, int z, int tag) {
    T* raw = add_child(std::move(child), z);
    if (raw) raw->set_tag(tag);
    return raw;
  }
  // Detaches the node from its parent; it is destroyed at the end of the frame.
  void remove_from_parent();
  void remove_all_children();
  node* parent() const { return parent_; }
  // Children in drawing order (z-order, then order of adding).
  const std::vector<std::unique_ptr<node>>& children() const { return children_; }
  node* child_by_tag(int tag) const;
  // True while the node belongs to the running scene.
  bool is_running() const { return running_; }

  // --- where the node is ---
  vec2 position() const { return position_; }
  void set_position(vec2 p) { position_ = p; }
  void set_position(float x, float y) { position_ = {x, y}; }
  vec2 anchor() const { return anchor_; }
  void set_anchor(vec2 a) { anchor_ = a; }
  size2 content_size() const { return content_size_; }
  void set_content_size(size2 s) { content_size_ = s; }
  // A layer places its lower-left corner at its position but still scales and
  // rotates about its anchor.
  bool ignores_anchor_for_position() const { return ignore_anchor_; }
  void set_ignore_anchor_for_position(bool v) { ignore_anchor_ = v; }
  float scale() const { return scale_x_; }  // the horizontal scale
  void set_scale(float s) { scale_x_ = scale_y_ = s; }
  void set_scale(float sx, float sy) {
    scale_x_ = sx;
    scale_y_ = sy;
  }
  float scale_x() const { return scale_x_; }
  float scale_y() const { return scale_y_; }
  void set_scale_x(float s) { scale_x_ = s; }
  void set_scale_y(float s) { scale_y_ = s; }
  // Degrees, positive clockwise; the same as rotation3d().z.
  float rotation() const { return rotation_.z; }
  void set_rotation(float degrees) { rotation_.z = degrees; }
  // Turns about the x (horizontal), y (vertical) and z (screen) axes, in degrees.
  vec3 rotation3d() const { return rotation_; }
  void set_rotation3d(vec3 degrees) { rotation_ = degrees; }

  // --- how it looks ---
  // Hides the subtree from drawing, not from hit tests or timers.
  bool visible() const { return visible_; }
  void set_visible(bool v) { visible_ = v; }
  int opacity() const { return opacity_; }
  void set_opacity(int o);  // clamped to 0..255
  // Whether the drawn opacity of the children is scaled by this node's (on by
  // default; a node whose children decide for themselves turns it off).
  bool cascades_opacity() const { return cascade_opacity_; }
  void set_cascade_opacity(bool on) { cascade_opacity_ = on; }
  rgb colour() const { return colour_; }
  void set_colour(rgb c) { colour_ = c; }
  int tag() const { return tag_; }
  void set_tag(int t) { tag_ = t; }
  int local_z() const { return local_z_; }
  void set_local_z(int z);  // re-sorts the parent's children
  // Sorts the whole draw list: higher draws later; 0 for most nodes.
  float global_z() const { return global_z_; }
  void set_global_z(float z) { global_z_ = z; }

  // --- geometry ---
  affine node_to_parent() const;
  affine node_to_world() const;
  // Converts a design-space point into this node's space, inverting every ancestor.
  vec2 convert_to_node_space(vec2 world) const;
  vec2 convert_to_world_space(vec2 local) const;
  // The axis-aligned box, in the parent's space, of the content rectangle after
  // anchor, scale and rotation. Visibility plays no part.
  rect bounding_box() const;

  // --- timers ---
  // Runs m once after delay seconds (0 means the next frame). Asking again while it
  // is pending restarts it with the new delay.
  template <class T>
  void schedule_once(void (T::*m)(float), float delay) {
    schedule_timer(own(m), 0, 0, delay);
  }
  // Runs m every interval seconds (after an optional first delay), repeat + 1 times
  // in all, or forever. Asking again while it runs keeps the one timer.
  template <class T>
  void schedule(void (T::*m)(float), float interval, unsigned repeat = repeat_forever,
                float delay = 0) {
    schedule_timer(own(m), interval, repeat, delay, true);
  }
  template <class T>
  void unschedule(void (T::*m)(float)) {
    unschedule_timer(own(m));
  }
  template <class T>
  bool is_scheduled(void (T::*m)(float)) const {
    return timer_pending(own(m));
  }
  // The same for owner's method m, run on this node's clock: the owner must live
  // as long as this node keeps the timer (a screen's member objects do). A node's
  // own method m is the timer of owner this (as a node) and m as a timer_method.
  template <class T>
  void schedule_once(T* owner, void (T::*m)(float), float delay) {
    schedule_timer(timer_key::of(owner, m), 0, 0, delay);
  }
  template <class T>
  void schedule(T* owner, void (T::*m)(float), float interval, unsigned repeat = repeat_forever,
                float delay = 0) {
    schedule_timer(timer_key::of(owner, m), interval, repeat, delay, true);
  }
  template <class T>
  void unschedule(T* owner, void (T::*m)(float)) {
    unschedule_timer(timer_key::of(owner, m));
  }
  template <class T>
  bool is_scheduled(const T* owner, void (T::*m)(float)) const {
    return timer_pending(timer_key::of(const_cast<T*>(owner), m));
  }
  void unschedule_all();

  // --- actions ---
  // Starts an action on this node and answers it (owned by the engine).
  action* run_action(std::unique_ptr<action> a);
  void stop_all_actions();  // leaves the current values
  void stop_action(action* a);
  int running_action_count() const;
  // Timers pending on this node, one at most per method.
  int scheduled_timer_count() const { return static_cast<int>(timer_count_); }

  // --- input ---
  void add_touch_listener(touch_listener l);
  void add_key_listener(key_listener l);

 protected:
  // Called when the node joins or leaves the running scene.
  virtual void on_enter();
  virtual void on_exit();

  // Puts what this node itself shows into the draw list, drawn as `at` says;
  // its children and parts put their own.
  virtual void draw(draw_list& /*out*/, const draw_state& /*at*/) const {}
  // Whether what lies under this node shows only inside its content rectangle.
  virtual bool clips_children() const { return false; }

  // Parts: nodes this one owns beside its children (a label's letters). A part's
  // parent() is this node, so its transform and space conversions go through it;
  // it joins and leaves the running scene with it (its timers and actions run).
  // A part puts no record of its own into the draw list: this node's record shows
  // it (a label's text record its letters), by the part's own opacity against
  // what reaches this node (this node's own opacity does not dim it); what hangs
  // under a part is drawn as under any node. Parts are not among children().
  // Const because a const accessor may make them on first use, as a label does
  // its letters.
  template <class T>
  T* add_part(std::unique_ptr<T> part) const {
    T* raw = part.get();
    if (raw) adopt_part(std::unique_ptr<node>(std::move(part)));
    return raw;
  }
  // Lets every part go; like a removed child, each is destroyed at the end of the
  // frame, so a part's own callback may drop it.
  void drop_parts() const;

 private:
  friend class director;
  friend class scheduler;
  void adopt_part(std::unique_ptr<node> part) const;
  void attach(std::unique_ptr<node> child, int z);
  void set_running(bool running);
  void insert_sorted(std::unique_ptr<node> child);
  // A node's own method, as a node method, so that every class of its line names
  // the same timer.
  template <class T>
  timer_key own(void (T::*m)(float)) const {
    return timer_key::of(const_cast<node*>(this), static_cast<timer_method>(m));
  }
  void schedule_timer(const timer_key& k, float interval, unsigned repeat, float delay,
                      bool repeating = false);
  void unschedule_timer(const timer_key& k);
  bool timer_pending(const timer_key& k) const;

  node* parent_ = nullptr;
  std::vector<std::unique_ptr<node>> children_;
  mutable std::vector<std::unique_ptr<node>> parts_;
  unsigned long arrival_ = 0;  // order of adding, for equal z
  vec2 position_;
  vec2 anchor_;
  size2 content_size_;
  bool ignore_anchor_ = false;
  float scale_x_ = 1, scale_y_ = 1;
  vec3 rotation_;
  bool visible_ = true;
  int opacity_ = 255;
  rgb colour_ = white;
  int tag_ = -1;
  int local_z_ = 0;
  float global_z_ = 0;
  bool running_ = false;
  bool cascade_opacity_ = true;
  // Live timer and action entries of this node in the scheduler's list, so that a
  // node without any is destroyed without a search.
  unsigned timer_count_ = 0;
  unsigned action_count_ = 0;
  // Shared so that a listener being called survives its node adding another.
  std::vector<std::shared_ptr<touch_listener>> touch_listeners_;
  std::vector<std::shared_ptr<key_listener>> key_listeners_;
};

namespace detail {
// One address per class, to tell owners of different classes apart.
template <class T>
inline constexpr char timer_owner_type = 0;
}  // namespace detail

template <class T>
timer_key timer_key::of(T* owner, void (T::*m)(float)) {
  static_assert(sizeof m <= sizeof(timer_key{}.method));
  timer_key k;
  k.owner = owner;
  k.type = &detail::timer_owner_type<T>;
  std::memcpy(k.method.data(), &m, sizeof m);
  k.call = [](const timer_key& key, float dt) {
    void (T::*method)(float);
    std::memcpy(&method, key.method.data(), sizeof method);
    (static_cast<T*>(key.owner)->*method)(dt);
  };
  return k;
}

class scene : public node {
 public:
  scene();
  static std::unique_ptr<scene> create();
  const char* kind() const override { return "scene"; }
};

// A full-window node; screens derive from it. Its anchor starts at the centre.
class layer : public node {
 public:
  layer();
  const char* kind() const override { return "layer"; }
  // The screen's build step; screens override it and call this first.
  virtual bool init() { return true; }
};

// Draws one picture; its content size is the picture's size from the texture cache.
// Its anchor starts at the centre.
class sprite : public node {
 public:
  sprite() { set_anchor({0.5f, 0.5f}); }
  static std::unique_ptr<sprite> create(std::string_view file);
  const char* kind() const override { return "sprite"; }
  std::string_view picture() const override { return picture_; }
  // Takes another picture and its size.
  void set_picture(std::string_view file);

 protected:
  void draw(draw_list& out, const draw_state& at) const override;

 private:
  std::string picture_;
};

// Inline, as the draw walk works it out for every node of every frame.
inline affine node::node_to_parent() const {
  constexpr float degrees_to_radians = std::numbers::pi_v<float> / 180.0f;
  const vec2 anchor_pts{anchor_.x * content_size_.width, anchor_.y * content_size_.height};
  // A turn about the x or y axis seen face-on shortens the picture along the other.
  float sx = scale_x_, sy = scale_y_;
  if (rotation_.y != 0) sx *= std::cos(rotation_.y * degrees_to_radians);
  if (rotation_.x != 0) sy *= std::cos(rotation_.x * degrees_to_radians);
  float cz = 1, sz = 0;
  if (rotation_.z != 0) {
    const float r = rotation_.z * degrees_to_radians;
    cz = std::cos(r);
    sz = std::sin(r);
  }
  // Clockwise with y up: the x axis turns towards -y.
  affine m{cz * sx, -sz * sx, sz * sy, cz * sy, 0, 0};
  const vec2 moved_anchor = m.apply(anchor_pts);
  vec2 origin = position_;
  if (ignore_anchor_) origin = origin + anchor_pts;
  m.tx = origin.x - moved_anchor.x;
  m.ty = origin.y - moved_anchor.y;
  return m;
}

}  // namespace engine
