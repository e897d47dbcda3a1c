#include "game/shell/vorbelle.h"

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/android/jni.h"
#include "platform/engine/director.h"
#include "platform/engine/geometry.h"

namespace {

constexpr std::string_view ad_class = "com/vorbelle/sdk/VorbelleKivra";
constexpr std::string_view no_args = "()V";
constexpr std::string_view text_answer = "()Ljava/lang/String;";

// Looks the method up and, when it exists, calls it and releases the class.
template <class Call>
void call_if_found(std::string_view method, std::string_view signature, Call call) {
  android::method_info info;
  if (!android::get_static_method_info(info, ad_class, method, signature)) return;
  call(info);
  android::delete_local_ref(info.env, info.class_ref);
}

void call_void(std::string_view method) {
  call_if_found(method, no_args,
                [](const android::method_info& i) { android::call_static_void(i); });
}

// The method's text, or empty when it is missing or answers a null string.
std::string call_text(std::string_view method) {
  std::string text;
  call_if_found(method, text_answer, [&](const android::method_info& i) {
    text = android::call_static_string(i).value_or(std::string());
  });
  return text;
}

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A decimal integer as the C library reads one: leading white space, an optional
// sign, digits up to the first other character; no digits reads as 0, and a number
// past the 32-bit range reads as the nearest end.
int read_decimal(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && is_space(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::int64_t v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    v = v * 10 + (s[i] - '0');
    if (v > std::int64_t{INT_MAX} + 1) break;  // already past either end
  }
  if (negative) v = -v;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// Sends the box (design units, lower-left corner at (x, y)) as the device pixels
// the ad class expects: left, top, width, height, each cut toward zero.
void send_icon_box(float x, float y, float width, float height) {
  const engine::director& d = engine::director::instance();
  engine::vec2 top_left = d.convert_to_view({x, y + height});
  engine::vec2 bottom_right = d.convert_to_view({x + width, y});
  int left = static_cast<int>(top_left.x);
  int top = static_cast<int>(top_left.y);
  int w = static_cast<int>(bottom_right.x - top_left.x);
  int h = static_cast<int>(bottom_right.y - top_left.y);
  call_if_found("showIconAd", "(IIII)V", [&](const android::method_info& i) {
    android::call_static_void(i, left, top, w, h);
  });
}

}  // namespace

void Vorbelle::ShowAlertAD() { call_void("ShowAlertAD"); }
bool Vorbelle::isAlertADLoaded() { return call_text("isAlertLoaded") == "YES"; }
void Vorbelle::ShowIconAD() { call_void("IconAdShow"); }
bool Vorbelle::isIconADLoaded() { return call_text("isIconLoaded") == "YES"; }
int Vorbelle::getBannerHeight() { return read_decimal(call_text("bannerHeight")); }
void Vorbelle::showMoreApps() { call_void("moreApps"); }
void Vorbelle::showInterstitialAds() { call_void("interstitialAd"); }
void Vorbelle::showBannerAdsTop() { call_void("bannerAdTop"); }
void Vorbelle::showBannerAdsBottom() { call_void("bannerAdBottom"); }
void Vorbelle::hideBannerAds() { call_void("hideBanner"); }

void Vorbelle::showRectangleBanner(rectangleBannerPostion position) {
  call_if_found("showRectangleBanner", "(I)V", [&](const android::method_info& i) {
    android::call_static_void(i, static_cast<int>(position));
  });
}

void Vorbelle::hideRectangleBanner() { call_void("rectangleBannerHide"); }

void Vorbelle::showIconAd(float x, float y, float width, float height) {
  send_icon_box(x, y, width, height);
}

// The empty box at the bottom-left corner takes the icon ad away.
void Vorbelle::hideIconAd() { send_icon_box(0, 0, 0, 0); }
