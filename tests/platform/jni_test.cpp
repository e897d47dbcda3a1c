// The native-interface stand-in and the ad class registered in it: lookups that
// fail quietly, references released, arguments and answers passed through.
#include "platform/android/jni.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/android/vorbelle_kivra.h"

namespace {

using android::java_string;
using android::method_info;

// Fixture for the lookup and call tests. It registers one class with four methods whose handlers
// append their int arguments to `calls`, so a test sees that a call arrived, in which order and
// with what. The handlers capture `this`, so the registration must not outlive the fixture object.
class jni_test : public ::testing::Test {
 protected:
  void SetUp() override {
    android::clear_classes();
    android::exception_clear();
    android::java_class c;
    // Methods are keyed by name and signature together. A void method's handler still has to
    // return a java_string, so it returns one without text.
    c.methods[{"ping", "()V"}] = [this](const std::vector<int>& a) {
      calls.push_back(a);
      return java_string{};
    };
    c.methods[{"show", "(I)V"}] = [this](const std::vector<int>& a) {
      calls.push_back(a);
      return java_string{};
    };
    c.methods[{"box", "(IIII)V"}] = [this](const std::vector<int>& a) {
      calls.push_back(a);
      return java_string{};
    };
    c.methods[{"text", "()Ljava/lang/String;"}] = [this](const std::vector<int>& a) {
      calls.push_back(a);
      // Read when the call is made, not at registration, so a test can change `answer` after
      // SetUp.
      return answer;
    };
    android::register_class("com/example/Ads", std::move(c));
  }
  void TearDown() override {
    // gtest builds a new fixture object for each test; handlers left registered would point at a
    // destroyed one.
    android::clear_classes();
    android::exception_clear();
  }

  // Looks up, runs the call and releases, as the game's bridge does.
  template <class Call>
  bool with_method(std::string_view name, std::string_view signature, Call call) {
    method_info info;
    // Returning before the release is right here: a failed lookup holds no reference.
    if (!android::get_static_method_info(info, "com/example/Ads", name, signature)) return false;
    call(info);
    android::delete_local_ref(info.env, info.class_ref);
    return true;
  }

  // One entry per call. A call without arguments adds an empty vector, which still differs from no
  // call at all.
  std::vector<std::vector<int>> calls;
  java_string answer = "YES";
};

TEST_F(jni_test, AFailedLookupLeavesNoErrorAndNoReference) {
  struct Case {
    const char* name;
    std::string class_path, method, signature;
  };
  // Each case departs from a registered method in one respect only, so a match looser than exact
  // in that respect would show.
  const Case cases[] = {
      {"unknown class", "com/example/Other", "ping", "()V"},
      {"class path in another form", "com.example.Ads", "ping", "()V"},
      {"unknown method", "com/example/Ads", "pong", "()V"},
      {"wrong signature", "com/example/Ads", "show", "()V"},
      {"names are case-sensitive", "com/example/Ads", "Ping", "()V"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    method_info info;
    EXPECT_FALSE(android::get_static_method_info(info, c.class_path, c.method, c.signature));
    EXPECT_FALSE(android::exception_pending());
    EXPECT_EQ(android::live_local_refs(), 0);
  }
  // A lookup alone must not run a handler.
  EXPECT_TRUE(calls.empty());
}

TEST_F(jni_test, EachLookupHoldsOneReferenceUntilItIsDeleted) {
  method_info first, second;
  ASSERT_TRUE(android::get_static_method_info(first, "com/example/Ads", "ping", "()V"));
  ASSERT_TRUE(
      android::get_static_method_info(second, "com/example/Ads", "text", "()Ljava/lang/String;"));
  EXPECT_EQ(first.env, android::current_env());
  EXPECT_EQ(first.class_path, "com/example/Ads");
  EXPECT_EQ(second.name, "text");
  EXPECT_EQ(second.signature, "()Ljava/lang/String;");
  // Both references name the same class but are separate, so releasing the first leaves the second
  // counted: 2, then 1, then 0.
  EXPECT_NE(first.class_ref, second.class_ref);
  EXPECT_EQ(android::live_local_refs(), 2);

  android::delete_local_ref(first.env, first.class_ref);
  EXPECT_EQ(android::live_local_refs(), 1);
  android::delete_local_ref(second.env, second.class_ref);
  android::delete_local_ref(second.env, second.class_ref);  // twice is harmless
  EXPECT_EQ(android::live_local_refs(), 0);
}

TEST_F(jni_test, CallsPassTheirIntArgumentsAndStringAnswers) {
  EXPECT_TRUE(with_method("ping", "()V", [](auto& i) { android::call_static_void(i); }));
  EXPECT_TRUE(with_method("show", "(I)V", [](auto& i) { android::call_static_void(i, 4); }));
  EXPECT_TRUE(with_method("box", "(IIII)V",
                          [](auto& i) { android::call_static_void(i, 10, -20, 300, 0); }));
  EXPECT_EQ(calls, (std::vector<std::vector<int>>{{}, {4}, {10, -20, 300, 0}}));

  // Text, empty text and Java null: the last two must stay distinct on the way through.
  for (const java_string& text : {java_string("YES"), java_string(""), java_string()}) {
    answer = text;
    // A start value equal to none of the three answers, so a call that assigned nothing would fail
    // the comparison.
    java_string got = "unset";
    EXPECT_TRUE(with_method("text", "()Ljava/lang/String;",
                            [&](auto& i) { got = android::call_static_string(i); }));
    EXPECT_EQ(got, text);
  }
  EXPECT_EQ(android::live_local_refs(), 0);
  EXPECT_FALSE(android::exception_pending());
}

TEST_F(jni_test, ACallThatDoesNotFitItsLookupIsRefusedWithAnError) {
  struct Case {
    const char* name;
    std::string method, signature;
    // A plain function pointer, so the lambdas below can capture nothing. Their unqualified calls
    // are found through the namespace of the method_info argument.
    void (*call)(const method_info&);
  };
  const Case cases[] = {
      {"too few arguments", "show", "(I)V", [](const method_info& i) { call_static_void(i); }},
      {"too many arguments", "ping", "()V",
       [](const method_info& i) { call_static_void(i, 1, 2, 3, 4); }},
      {"a text asked of a void method", "ping", "()V",
       [](const method_info& i) { EXPECT_EQ(call_static_string(i), std::nullopt); }},
      {"nothing asked of a text method", "text", "()Ljava/lang/String;",
       [](const method_info& i) { call_static_void(i); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The error of the case before stays pending until cleared and would make this case's check
    // pass by itself.
    android::exception_clear();
    // True means that the lookup succeeded; the refusal comes at the call, and the reference is
    // still released afterwards.
    EXPECT_TRUE(with_method(c.method, c.signature, c.call));
    EXPECT_TRUE(android::exception_pending());
  }
  EXPECT_TRUE(calls.empty());

  // A reference used after its release, or a class gone since the lookup.
  android::exception_clear();
  method_info info;
  ASSERT_TRUE(android::get_static_method_info(info, "com/example/Ads", "ping", "()V"));
  android::delete_local_ref(info.env, info.class_ref);
  // `info` still carries its name and signature, so only the released reference can be the reason
  // for the refusal.
  android::call_static_void(info);
  EXPECT_TRUE(android::exception_pending());

  android::exception_clear();
  ASSERT_TRUE(android::get_static_method_info(info, "com/example/Ads", "ping", "()V"));
  // Here the reference is still held while its class goes away. It has to be deleted all the same,
  // or the count at the end would be 1.
  android::unregister_class("com/example/Ads");
  android::call_static_void(info);
  EXPECT_TRUE(android::exception_pending());
  android::delete_local_ref(info.env, info.class_ref);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(android::live_local_refs(), 0);
}

// --- the ad class ---

struct ad_method {
  const char* name;
  const char* signature;
  // Both the arguments passed and the record expected. The size selects the call form in
  // ad_class_test::call, so it must be 0, 1 or 4: any other size reaches the branch that reads
  // four elements.
  std::vector<int> args;
};

// The tests below pick entries by position (0, 1, 3, 4, 5, 7 and 10), so add new ones at the end
// or adjust those indexes.
const ad_method ad_methods[] = {
    {"ShowAlertAD", "()V", {}},
    {"isAlertLoaded", "()Ljava/lang/String;", {}},
    {"IconAdShow", "()V", {}},
    {"isIconLoaded", "()Ljava/lang/String;", {}},
    {"bannerHeight", "()Ljava/lang/String;", {}},
    {"moreApps", "()V", {}},
    {"interstitialAd", "()V", {}},
    {"bannerAdTop", "()V", {}},
    {"bannerAdBottom", "()V", {}},
    {"hideBanner", "()V", {}},
    {"showRectangleBanner", "(I)V", {4}},
    {"rectangleBannerHide", "()V", {}},
    {"showIconAd", "(IIII)V", {12, 34, 56, 78}},
};

// Fixture for the ad class, which is a single shared instance: its answers, records and installed
// state would leak from one test to the next without the reset on both sides.
class ad_class_test : public ::testing::Test {
 protected:
  void SetUp() override {
    android::clear_classes();
    android::exception_clear();
    ads().reset();
  }
  void TearDown() override { ads().reset(); }
  static android::vorbelle_kivra& ads() { return android::vorbelle_kivra::instance(); }

  // Calls the method as its signature asks; nullopt when the lookup fails.
  static std::optional<java_string> call(const ad_method& m) {
    method_info info;
    if (!android::get_static_method_info(info, android::vorbelle_class_path, m.name, m.signature)) {
      return std::nullopt;
    }
    // The result has two layers: the outer optional tells whether the lookup succeeded, the
    // java_string inside whether there is text. A void method thus gives a present outer value
    // with no text in it.
    java_string answer;
    switch (m.args.size()) {
      case 0:
        // "()V" ends in ")V" and is called as void; "()Ljava/lang/String;" does not and is asked
        // for its text.
        if (std::string_view(m.signature).ends_with(")V")) {
          android::call_static_void(info);
        } else {
          answer = android::call_static_string(info);
        }
        break;
      case 1:
        android::call_static_void(info, m.args[0]);
        break;
      default:
        android::call_static_void(info, m.args[0], m.args[1], m.args[2], m.args[3]);
        break;
    }
    android::delete_local_ref(info.env, info.class_ref);
    return answer;
  }
};

TEST_F(ad_class_test, AbsentClassAnswersNoLookup) {
  EXPECT_FALSE(ads().installed());
  for (const ad_method& m : ad_methods) {
    SCOPED_TRACE(m.name);
    EXPECT_EQ(call(m), std::nullopt);
    EXPECT_FALSE(android::exception_pending());
  }
  ads().install();
  ads().uninstall();
  EXPECT_EQ(call(ad_methods[0]), std::nullopt);
  EXPECT_TRUE(ads().calls().empty());
  EXPECT_EQ(android::live_local_refs(), 0);
}

TEST_F(ad_class_test, InstalledClassRecordsEveryMethodWithItsArguments) {
  ads().install();
  EXPECT_TRUE(ads().installed());
  for (const ad_method& m : ad_methods) {
    SCOPED_TRACE(m.name);
    // Without this the records would pile up, and the size of 1 and index 0 below would not refer
    // to this method.
    ads().clear_calls();
    EXPECT_NE(call(m), std::nullopt);
    ASSERT_EQ(ads().calls().size(), 1u);
    EXPECT_EQ(ads().calls()[0].method, m.name);
    EXPECT_EQ(ads().calls()[0].args, m.args);
    EXPECT_FALSE(android::exception_pending());
  }
  EXPECT_EQ(android::live_local_refs(), 0);
}

TEST_F(ad_class_test, MissingMethodsAreAbsentAndTheOthersStay) {
  ads().install({"bannerHeight", "showIconAd"});
  for (const ad_method& m : ad_methods) {
    SCOPED_TRACE(m.name);
    const bool missing =
        std::string_view(m.name) == "bannerHeight" || std::string_view(m.name) == "showIconAd";
    EXPECT_EQ(call(m).has_value(), !missing);
  }
  // Failed lookups leave no record: 13 methods less the 2 missing ones make 11.
  EXPECT_EQ(ads().calls().size(), std::size(ad_methods) - 2);
}

TEST_F(ad_class_test, AnswersAreTheTextsSetAndDefaultToNoAndZero) {
  ads().install();
  const ad_method& alert = ad_methods[1];
  const ad_method& icon = ad_methods[3];
  const ad_method& banner = ad_methods[4];
  EXPECT_EQ(call(alert), java_string("NO"));
  EXPECT_EQ(call(icon), java_string("NO"));
  EXPECT_EQ(call(banner), java_string("0"));

  ads().set_loaded_answer("YES");
  ads().set_banner_height_answer("  64px");
  EXPECT_EQ(call(alert), java_string("YES"));
  EXPECT_EQ(call(icon), java_string("YES"));
  // The leading spaces and the unit come back untouched; the text is not parsed on the way.
  EXPECT_EQ(call(banner), java_string("  64px"));

  // A Java null comes through as no text at all.
  ads().set_loaded_answer(std::nullopt);
  ads().set_banner_height_answer(std::nullopt);
  // A present outer value holding a null string. Comparing with a bare nullopt would instead mean
  // that the lookup had failed.
  const std::optional<java_string> null_string{java_string()};
  EXPECT_EQ(call(alert), null_string);
  EXPECT_EQ(call(banner), null_string);

  ads().reset();
  // The reset also uninstalls the class, so it must be installed again before its default answers
  // can be asked for.
  ads().install();
  EXPECT_EQ(call(alert), java_string("NO"));
  EXPECT_EQ(call(banner), java_string("0"));
}

TEST_F(ad_class_test, NewCallsAreTakenOnceAndResetForgetsThem) {
  ads().install();
  call(ad_methods[7]);
  call(ad_methods[10]);
  auto taken = ads().take_new_calls();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].method, "bannerAdTop");
  EXPECT_EQ(taken[1].args, (std::vector<int>{4}));
  call(ad_methods[5]);
  taken = ads().take_new_calls();
  // Only the call made since the last take, not the two handed out before.
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].method, "moreApps");
  EXPECT_TRUE(ads().take_new_calls().empty());
  EXPECT_TRUE(ads().calls().empty()) << "what has been taken is not kept";

  ads().reset();
  EXPECT_FALSE(ads().installed());
  EXPECT_TRUE(ads().calls().empty());
  EXPECT_TRUE(ads().take_new_calls().empty());
}

// A day on one screen asks for the banner height 86400 times: only the newest calls
// are kept until they are taken.
TEST_F(ad_class_test, BetweenTakesTheAdClassKeepsTheLastTenThousandCalls) {
  const std::size_t limit = android::vorbelle_kivra::call_limit;
  // Pins the number that the call positions below are worked out from.
  ASSERT_EQ(limit, 10000u);
  ads().install();
  for (std::size_t i = 0; i < limit + 50; ++i) {
    // Alternating methods make an eviction that is off by one visible: even calls are bannerAdTop,
    // odd ones showRectangleBanner. Of 10050 calls, number 50 is even and number 10049 odd, which
    // fixes the expected front and back.
    call(i % 2 == 0 ? ad_methods[7] : ad_methods[10]);
  }
  ASSERT_EQ(ads().calls().size(), limit);
  // The first 50 are gone: the oldest kept is call 50, the newest call 10049.
  EXPECT_EQ(ads().calls().front().method, "bannerAdTop");
  EXPECT_EQ(ads().calls().back().method, "showRectangleBanner");

  const auto taken = ads().take_new_calls();
  ASSERT_EQ(taken.size(), limit);
  EXPECT_EQ(taken.front().method, "bannerAdTop");
  EXPECT_TRUE(ads().calls().empty());
  call(ad_methods[5]);
  // Recording goes on normally after a full log has been taken.
  ASSERT_EQ(ads().take_new_calls().size(), 1u);
}

}  // namespace
