/*
 * Builds a Java class whose methods log their calls and answer from this object's texts, then
 * registers it in the table that jni.cpp searches. One lambda, made once per table row, serves all
 * the methods, and the row says which text it gives. The lambdas hold a pointer to this object, so
 * it must outlive the registration.
 */
#include "platform/android/vorbelle_kivra.h"

#include <algorithm>
#include <iterator>

#include "platform/android/jni.h"

namespace android {

namespace {

enum class answer { none, loaded, banner };

// The answer kind has to agree with the signature's return type, as jni.cpp checks only the
// signature.
struct method_row {
  const char* name;
  const char* signature;
  answer gives;
};

constexpr method_row methods[] = {
    {"ShowAlertAD", "()V", answer::none},
    {"isAlertLoaded", "()Ljava/lang/String;", answer::loaded},
    {"IconAdShow", "()V", answer::none},
    {"isIconLoaded", "()Ljava/lang/String;", answer::loaded},
    {"bannerHeight", "()Ljava/lang/String;", answer::banner},
    {"moreApps", "()V", answer::none},
    {"interstitialAd", "()V", answer::none},
    {"bannerAdTop", "()V", answer::none},
    {"bannerAdBottom", "()V", answer::none},
    {"hideBanner", "()V", answer::none},
    {"showRectangleBanner", "(I)V", answer::none},
    {"rectangleBannerHide", "()V", answer::none},
    {"showIconAd", "(IIII)V", answer::none},
};

}  // namespace

void vorbelle_kivra::install(const std::vector<std::string>& missing_methods) {
  java_class c;
  for (const method_row& row : methods) {
    // A method left out here is not in the table, so looking it up fails.
    if (std::find(missing_methods.begin(), missing_methods.end(), row.name) !=
        missing_methods.end()) {
      continue;
    }
    const std::string name = row.name;
    const answer gives = row.gives;
    c.methods[{row.name, row.signature}] = [this, name, gives](const std::vector<int>& args) {
      if (calls_.size() == call_limit) calls_.pop_front();
      calls_.push_back({name, args});
      switch (gives) {
        // The text is read at the time of the call, so an answer set after install takes effect at
        // once.
        case answer::loaded:
          return loaded_;
        case answer::banner:
          return banner_;
        case answer::none:
          break;
      }
      // The lambda's return type is deduced, so this has to be the same type as loaded_ and
      // banner_.
      return java_string{};
    };
  }
  register_class(std::string(vorbelle_class_path), std::move(c));
  installed_ = true;
}

void vorbelle_kivra::uninstall() {
  unregister_class(vorbelle_class_path);
  installed_ = false;
}

void vorbelle_kivra::reset() {
  uninstall();
  loaded_ = "NO";
  banner_ = "0";
  clear_calls();
}

std::vector<ad_call> vorbelle_kivra::take_new_calls() {
  std::vector<ad_call> out(std::make_move_iterator(calls_.begin()),
                           std::make_move_iterator(calls_.end()));
  // Moving the elements out leaves emptied entries in the deque, so they still have to be removed.
  calls_.clear();
  return out;
}

void vorbelle_kivra::clear_calls() { calls_.clear(); }

}  // namespace android
