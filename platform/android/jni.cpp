/*
 * Holds Java classes as a table of C++ functions in the current java_vm, and runs them by class
 * path, name and signature. A successful lookup fills a method_info and makes a live reference.
 * Each call finds the function again from the strings in that info, so a class replaced or removed
 * after the lookup is noticed. The reference outlives the call and has to be given back through
 * delete_local_ref.
 */
#include "platform/android/jni.h"

namespace android {

namespace {

java_vm& the_vm() { return java_vm::instance(); }

// The number of parameters in "(I...)R" when every one is an int, else -1.
int int_parameters(std::string_view signature) {
  // For "(IIII)V" the closing bracket is at index 5, so the parameters are the four characters
  // from index 1 and the answer is 4. "()V" gives 0, and a string parameter gives -1, which fits
  // no argument count.
  if (signature.empty() || signature.front() != '(') return -1;
  std::size_t close = signature.find(')');
  if (close == std::string_view::npos) return -1;
  std::string_view params = signature.substr(1, close - 1);
  if (params.find_first_not_of('I') != std::string_view::npos) return -1;
  return static_cast<int>(params.size());
}

// "(I)V" gives "V". Without a closing bracket the answer is empty, which matches neither answer
// type that the callers ask for.
std::string_view answer_type(std::string_view signature) {
  std::size_t close = signature.find(')');
  return close == std::string_view::npos ? std::string_view{} : signature.substr(close + 1);
}

// The method that info names, when the call fits it; otherwise a pending exception.
const java_method* callable(const method_info& info, std::size_t args, std::string_view answer) {
  java_vm& v = the_vm();
  const java_method* found = nullptr;
  // A default method_info stops here: its env is null, and its reference 0 is never handed out.
  if (info.env == &v.env && v.live_refs.count(info.class_ref) != 0) {
    auto c = v.classes.find(info.class_path);
    if (c != v.classes.end()) {
      auto m = c->second.methods.find({info.name, info.signature});
      // The entry may exist and yet hold an empty std::function, which would throw when called.
      if (m != c->second.methods.end() && m->second) found = &m->second;
    }
  }
  if (!found || int_parameters(info.signature) != static_cast<int>(args) ||
      answer_type(info.signature) != answer) {
    v.pending = true;
    return nullptr;
  }
  return found;
}

// A refused call and a method that answers null both give nullopt. A refused one also sets
// pending, which a later successful call does not reset.
java_string call(const method_info& info, std::vector<int> args, std::string_view answer) {
  const java_method* m = callable(info, args.size(), answer);
  if (!m) return std::nullopt;
  // A copy, so that a method which changes the class table cannot pull itself away.
  java_method method = *m;
  return method(args);
}

}  // namespace

// Registering a path again replaces the whole class; methods of the earlier one are not merged in.
void register_class(std::string class_path, java_class c) {
  the_vm().classes.insert_or_assign(std::move(class_path), std::move(c));
}

void unregister_class(std::string_view class_path) {
  java_vm& v = the_vm();
  auto it = v.classes.find(class_path);
  if (it != v.classes.end()) v.classes.erase(it);
}

void clear_classes() { the_vm().classes.clear(); }

jni_env* current_env() { return &the_vm().env; }

bool get_static_method_info(method_info& info, std::string_view class_path, std::string_view method,
                            std::string_view signature) {
  java_vm& v = the_vm();
  auto c = v.classes.find(class_path);
  bool found = c != v.classes.end() &&
               c->second.methods.count({std::string(method), std::string(signature)}) != 0;
  if (!found) {
    // The platform raises ClassNotFound or NoSuchMethod here; the helper clears it,
    // and no class reference is left behind.
    v.pending = true;
    exception_clear();
    return false;
  }
  info.env = &v.env;
  // Numbers count up from 1, so two lookups of one method give two references, each to be released
  // on its own.
  info.class_ref = v.next_ref++;
  v.live_refs.insert(info.class_ref);
  info.class_path = std::string(class_path);
  info.name = std::string(method);
  info.signature = std::string(signature);
  return true;
}

void call_static_void(const method_info& info) { call(info, {}, "V"); }

void call_static_void(const method_info& info, int a) { call(info, {a}, "V"); }

void call_static_void(const method_info& info, int a, int b, int c, int d) {
  call(info, {a, b, c, d}, "V");
}

java_string call_static_string(const method_info& info) {
  return call(info, {}, "Ljava/lang/String;");
}

void delete_local_ref(jni_env* env, int class_ref) {
  java_vm& v = the_vm();
  if (env != &v.env) return;
  v.live_refs.erase(class_ref);
}

bool exception_pending() { return the_vm().pending; }

void exception_clear() { the_vm().pending = false; }

int live_local_refs() { return static_cast<int>(the_vm().live_refs.size()); }

}  // namespace android
