// A desktop stand-in for the app's Java ad class "com/vorbelle/sdk/VorbelleKivra".
//
// It records every call with its arguments, until they are taken and at most the
// last call_limit of them, and answers the loaded checks and the banner height with
// texts that the host or a test sets (default "NO" and "0"). It
// can be left unregistered (a device without the ad class) or registered with
// some methods missing.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace android {

inline constexpr std::string_view vorbelle_class_path = "com/vorbelle/sdk/VorbelleKivra";

struct ad_call {
  std::string method;
  std::vector<int> args;
};

class vorbelle_kivra {
 public:
  static constexpr std::size_t call_limit = 10000;
  static vorbelle_kivra& instance();  // the current context's

  // Registers the class with every method, or with all but the named ones.
  void install(const std::vector<std::string>& missing_methods = {});
  void uninstall();
  bool installed() const { return installed_; }
  // Back to the defaults: uninstalled, no calls, "NO" and "0".
  void reset();

  // What "isAlertLoaded" and "isIconLoaded" answer (nullopt: a null string).
  void set_loaded_answer(std::optional<std::string> text) { loaded_ = std::move(text); }
  // What "bannerHeight" answers.
  void set_banner_height_answer(std::optional<std::string> text) { banner_ = std::move(text); }

  // The calls since the last take, the newest call_limit of them.
  const std::deque<ad_call>& calls() const { return calls_; }
  // The calls since the last take (for dumps); forgets them.
  std::vector<ad_call> take_new_calls();
  void clear_calls();

 private:
  bool installed_ = false;
  std::optional<std::string> loaded_ = "NO";
  std::optional<std::string> banner_ = "0";
  std::deque<ad_call> calls_;
};

}  // namespace android
