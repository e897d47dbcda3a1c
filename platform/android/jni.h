// A stand-in for the Android native interface: static Java methods looked up by
// class path, name and signature, called with no argument, one int or four ints,
// answering nothing or a Java string (which may be null).
//
// Java classes are a table that the host or a test fills. A failed lookup answers
// false and leaves no pending error behind, as the real helper clears the
// platform's pending exception. Local class references are counted so that a test
// can see every one released.
//
// A call checks what a real platform would trust blindly: that the reference is
// live, the method still exists, and the arguments and the kind of answer fit the
// signature. A call that fails one of these does nothing and leaves an exception
// pending, so that a test sees the misuse.
//
// The whole state (classes, references, the pending exception) is one java_vm,
// which the engine's context (platform/engine/context.h) owns.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace android {

// What a Java method answers: nothing, or a string that may be null.
using java_string = std::optional<std::string>;
using java_method = std::function<java_string(const std::vector<int>& args)>;

struct java_class {
  // Keyed by method name and signature, e.g. {"bannerHeight", "()Ljava/lang/String;"}.
  std::map<std::pair<std::string, std::string>, java_method> methods;
};

// The calling thread's environment; only its address is used.
struct jni_env {};

struct java_vm {
  static java_vm& instance();  // the current context's

  std::map<std::string, java_class, std::less<>> classes;
  std::set<int> live_refs;
  int next_ref = 1;
  bool pending = false;
  jni_env env;
};

void register_class(std::string class_path, java_class c);
void unregister_class(std::string_view class_path);
void clear_classes();

// The result of a static-method lookup, valid for one call.
struct method_info {
  jni_env* env = nullptr;
  int class_ref = 0;  // a local reference, to be released
  std::string class_path, name, signature;
};

jni_env* current_env();
// Fills info and answers true when the class and the method exist.
bool get_static_method_info(method_info& info, std::string_view class_path, std::string_view method,
                            std::string_view signature);
void call_static_void(const method_info& info);
void call_static_void(const method_info& info, int a);
void call_static_void(const method_info& info, int a, int b, int c, int d);
java_string call_static_string(const method_info& info);
void delete_local_ref(jni_env* env, int class_ref);

bool exception_pending();
void exception_clear();
int live_local_refs();

}  // namespace android
