/*
 * Covers both directions between the engine and its host: calls going out through HostBridge, and
 * call-backs coming in through HostCallbacks. RecordingHost plays the host; it notes the calls it
 * gets, answers as told and posts call-backs from whichever thread asks. A call-back is only
 * queued when posted; the next frame delivers it, by object name and method name, to a component.
 * Tests therefore post, step and then compare the notes in Recorder, whose entries end in the
 * frame number.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/base/time.h"
#include "engine/loop/headless_driver.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/platform/host_bridge.h"
#include "engine/platform/host_callbacks.h"
#include "engine/platform/recording_host.h"
#include "tests/engine/platform/test_support.h"
#include "tests/support/recorder.h"

using namespace engine;
using testing_support::Recorder;
using Call = RecordingHost::Call;
using Kind = RecordingHost::CallKind;
using Events = std::vector<std::string>;

namespace {

constexpr const char* kBridge = "com.ombrixvale.NativeBridge";
constexpr const char* kDeviceInfo = "com.ombrixvale.plugin.AndroidDeviceInfo";

// A component that takes host call-backs by name, with a text and without, and notes where they
// land: the thread, the frame, and whether that frame's update has run yet.
class Receiver : public Behaviour {
  ENGINE_OBJECT(Receiver, Behaviour)
 public:
  explicit Receiver(Recorder* r) : rec(r) {}
  // Borrowed from the fixture, which must keep it alive for as long as the component exists.
  Recorder* rec;
  std::thread::id lastThread;

  // The host finds methods by these strings. Methods with and without a text parameter are
  // registered the same way.
  static void DeclareMethods(MethodTable<Receiver>& t) {
    t.Add("OnPromoTap", &Receiver::OnPromoTap);
    t.Add("OnSettingsTap", &Receiver::OnSettingsTap);
    t.Add("Explode", &Receiver::Explode);
  }
  void OnPromoTap(std::string data) { Note("OnPromoTap(" + data + ")"); }
  void OnSettingsTap() { Note("OnSettingsTap"); }
  void Explode() { throw std::runtime_error("boom"); }

 protected:
  void Update() override { rec->Add("update" + std::to_string(Time::frameCount())); }

 private:
  // In frame 2 the text "first" gives "OnPromoTap(first)@2".
  void Note(const std::string& what) {
    lastThread = std::this_thread::get_id();
    rec->Add(what + "@" + std::to_string(Time::frameCount()));
  }
};

// Answers one call-back by posting another, as a host replying at once would.
class Relay : public Behaviour {
  ENGINE_OBJECT(Relay, Behaviour)
 public:
  static void DeclareMethods(MethodTable<Relay>& t) { t.Add("OnOpenURL", &Relay::OnOpenURL); }
  // This runs while the queue is being delivered, so the new call-back is posted in the middle of
  // a delivery.
  void OnOpenURL(std::string url) { RecordingHost::SendCallback("OmbrixVorlix", "OnPromoTap", url); }
};

class HostBridgeTest : public ::testing::Test {
 public:
  // The queue is static, so call-backs left by one test would otherwise reach the next one's
  // objects.
  HostBridgeTest() { HostCallbacks::Clear(); }
  ~HostBridgeTest() override { HostCallbacks::Clear(); }

  bool Step() { return driver.Step(); }

  // Members are destroyed in reverse order, so the order here matters: the driver and the runtime
  // go first, while the recorder that components point to, the installed host and the log still
  // exist.
  test_support::LogRecorder log;
  Recorder rec;
  RecordingHost host;
  ScopedHost installed{host};
  Runtime runtime;
  HeadlessDriver driver{runtime, DriverOptions{}};
};

}  // namespace

TEST_F(HostBridgeTest, CallsReachTheHostAsClassMethodAndBoxedArguments) {
  HostBridge& bridge = HostBridge::Current();
  const HostValue instance = bridge.GetStaticField(kBridge, "INSTANCE", HostType::Object);
  // Throws if the value holds anything but an object, which fails the test at this point.
  const HostObject bridgeObject = std::get<HostObject>(instance);
  // The texts are wrapped in std::string because a bare literal is a pointer, and a pointer can
  // also convert to bool, another of the value's types.
  bridge.Call(bridgeObject, "OpenWebView", HostType::Void,
              {std::string("https://example.org/p"), std::string("InvokeOnPromoWebViewWillAppear"),
               std::string("InvokeOnPromoWebViewDidDisappear"), true, false, true});
  const HostObject activity = bridge.CurrentActivity();
  bridge.CallStatic(kDeviceInfo, "totalMemory", HostType::Long, {activity});
  bridge.CallStatic(kDeviceInfo, "getLanguage", HostType::String);

  const HostArgs webViewArgs{std::string("https://example.org/p"), std::string("InvokeOnPromoWebViewWillAppear"),
                             std::string("InvokeOnPromoWebViewDidDisappear"), true, false, true};
  // Calls are compared in order. The instance call is listed under the class whose static field
  // supplied the object, so the object must carry its class name.
  EXPECT_EQ(host.calls(), (std::vector<Call>{
                              {Kind::StaticField, kBridge, "INSTANCE", HostType::Object, {}},
                              {Kind::Instance, kBridge, "OpenWebView", HostType::Void, webViewArgs},
                              {Kind::Activity, RecordingHost::kActivityClass, "", HostType::Object, {}},
                              {Kind::Static, kDeviceInfo, "totalMemory", HostType::Long, {activity}},
                              {Kind::Static, kDeviceInfo, "getLanguage", HostType::String, {}},
                          }));
  EXPECT_EQ(HostSignature(webViewArgs), "(String, String, String, boolean, boolean, boolean)");
  // One object per static field, whoever reads it.
  EXPECT_EQ(std::get<HostObject>(bridge.GetStaticField(kBridge, "INSTANCE", HostType::Object)), bridgeObject);
}

TEST_F(HostBridgeTest, ResultsComeBackBoxedAsAsked) {
  host.SetAnswer(kDeviceInfo, "getLanguage", std::string("de"));
  // Six thousand million does not fit in 32 bits (at most 2,147,483,647), so a result narrowed on
  // the way would come back changed.
  host.SetAnswer(kDeviceInfo, "totalMemory", std::int64_t{6'000'000'000});
  host.SetAnswer(kDeviceInfo, "getAppVersionCode", std::int32_t{231});
  host.SetAnswer(kDeviceInfo, "hasCamera", true);
  HostBridge& bridge = HostBridge::Current();
  // Comparing two HostValues compares the held type as well as the value, so 231 as a 32-bit
  // integer would not equal 231 as a 64-bit one.
  EXPECT_EQ(bridge.CallStatic(kDeviceInfo, "getLanguage", HostType::String), HostValue(std::string("de")));
  EXPECT_EQ(bridge.CallStatic(kDeviceInfo, "totalMemory", HostType::Long), HostValue(std::int64_t{6'000'000'000}));
  EXPECT_EQ(bridge.CallStatic(kDeviceInfo, "getAppVersionCode", HostType::Int), HostValue(std::int32_t{231}));
  EXPECT_EQ(bridge.CallStatic(kDeviceInfo, "hasCamera", HostType::Boolean), HostValue(true));
  // Unanswered: the zero of the type.
  EXPECT_EQ(bridge.CallStatic(kDeviceInfo, "getCountry", HostType::String), HostValue(std::string()));
  EXPECT_EQ(bridge.CallStatic(kDeviceInfo, "getOSVersion", HostType::Int), HostValue(std::int32_t{0}));
}

TEST_F(HostBridgeTest, FailuresReachTheCallerAsHostErrors) {
  // With the class gone, both its static methods and its static fields must fail.
  host.RemoveClass("com.ombrixvale.Logging");
  host.RemoveMethod(kDeviceInfo, "getBoard");
  host.SetAnswer(kDeviceInfo, "getOSVersion", std::string("13"));  // the wrong type for an int query
  HostBridge& bridge = HostBridge::Current();
  EXPECT_THROW(bridge.CallStatic("com.ombrixvale.Logging", "isDebuggingEnabled", HostType::Boolean), HostError);
  EXPECT_THROW(bridge.GetStaticField("com.ombrixvale.Logging", "INSTANCE", HostType::Object), HostError);
  EXPECT_THROW(bridge.CallStatic(kDeviceInfo, "getBoard", HostType::String), HostError);
  EXPECT_THROW(bridge.CallStatic(kDeviceInfo, "getOSVersion", HostType::Int), HostError);
  // Two bad targets: an empty object, then one with the right class name but an id that this test
  // never got from the host.
  EXPECT_THROW(bridge.Call(HostObject{}, "ToggleSettings", HostType::Void, {true}), HostError);
  EXPECT_THROW(bridge.Call(HostObject{99, kBridge}, "ToggleSettings", HostType::Void, {true}), HostError);
  // One failure does not spoil the bridge: the same class still answers for a method that was not
  // removed.
  EXPECT_NO_THROW(bridge.CallStatic(kDeviceInfo, "getTimeZone", HostType::String));
}

// A plain TEST, since the fixture would install a host. Its suite is named apart from
// HostBridgeTest because GoogleTest does not let TEST and TEST_F share a suite name.
TEST(HostBridge, WithoutAHostEveryCallFails) {
  ASSERT_FALSE(HostBridge::HasCurrent());
  // Current() has to return a usable bridge even now; the error belongs to the calls made on it.
  HostBridge& bridge = HostBridge::Current();
  EXPECT_THROW(bridge.GetStaticField(kBridge, "INSTANCE", HostType::Object), HostError);
  EXPECT_THROW(bridge.CallStatic(kDeviceInfo, "getLanguage", HostType::String), HostError);
  EXPECT_THROW(bridge.CurrentActivity(), HostError);
}

TEST_F(HostBridgeTest, CallbacksFromOtherThreadsArriveOnTheMainThreadInOrderAtFrameStart) {
  GameObject* root = GameObject::Create("OmbrixVorlix");
  Receiver* receiver = root->AddComponent<Receiver>(&rec);
  // The notes of this first frame are cleared below, so the later comparison holds only frame 2.
  Step();  // frame 1: started
  rec.Clear();

  std::thread hostThread([] {
    RecordingHost::SendCallback("OmbrixVorlix", "OnPromoTap", "first");
    RecordingHost::SendCallback("OmbrixVorlix", "OnSettingsTap");
    RecordingHost::SendCallback("OmbrixVorlix", "OnPromoTap", "third");
  });
  hostThread.join();
  // The host thread has finished by now, yet nothing has run: posting only queues, whichever
  // thread does it.
  EXPECT_TRUE(rec.events.empty());
  EXPECT_EQ(HostCallbacks::QueuedCount(), 3u);

  Step();  // frame 2
  // "update2" comes last, so the whole queue is delivered before the frame's updates.
  EXPECT_EQ(rec.events, (Events{"OnPromoTap(first)@2", "OnSettingsTap@2", "OnPromoTap(third)@2", "update2"}));
  EXPECT_EQ(receiver->lastThread, std::this_thread::get_id());
  EXPECT_EQ(HostCallbacks::QueuedCount(), 0u);
}

TEST_F(HostBridgeTest, CallbacksOfSeveralThreadsKeepEachThreadsOrder) {
  GameObject::Create("OmbrixVorlix")->AddComponent<Receiver>(&rec);
  Step();
  rec.Clear();
  constexpr int kEach = 200;
  // Each thread owns its copy of the tag, so nothing is shared between the two but the queue.
  auto send = [](std::string tag) {
    for (int i = 0; i < kEach; ++i) RecordingHost::SendCallback("OmbrixVorlix", "OnPromoTap", tag + std::to_string(i));
  };
  std::thread a(send, "a"), b(send, "b");
  a.join();
  b.join();
  Step();
  for (const char* tag : {"a", "b"}) {
    Events expected;
    for (int i = 0; i < kEach; ++i) expected.push_back("OnPromoTap(" + std::string(tag) + std::to_string(i) + ")@2");
    // How the two threads interleave is left open, so each tag is filtered out and checked alone.
    // The "@2" on each of the 200 entries also shows that one frame delivers the full queue.
    EXPECT_EQ(rec.With(std::string("OnPromoTap(") + tag), expected) << tag;
  }
}

TEST_F(HostBridgeTest, ACallbackPostedDuringDeliveryWaitsForTheNextFrame) {
  GameObject* root = GameObject::Create("OmbrixVorlix");
  root->AddComponent<Receiver>(&rec);
  root->AddComponent<Relay>();
  Step();
  rec.Clear();
  RecordingHost::SendCallback("OmbrixVorlix", "OnOpenURL", "later");
  Step();
  Step();
  // "later" is posted before frame 2 and relayed during it, so it lands in frame 3. Delivered at
  // once, a host that answers each call-back with another could keep a frame from ending.
  EXPECT_EQ(rec.With("OnPromoTap"), (Events{"OnPromoTap(later)@3"}));
}

TEST_F(HostBridgeTest, ACallbackReachesAnObjectKeptAcrossSceneLoads) {
  GameObject* root = GameObject::Create("OmbrixVorlix");
  root->AddComponent<Receiver>(&rec);
  runtime.DontDestroyOnLoad(root);
  // The target is a child of the kept object, so the search by name has to go below the kept root
  // itself.
  GameObject* native = GameObject::Create("Native", root->transform());
  native->AddComponent<Receiver>(&rec);
  Step();
  RecordingHost::SendCallback("Native", "OnSettingsTap");
  Step();
  EXPECT_EQ(rec.With("OnSettingsTap"), (Events{"OnSettingsTap@2"}));
}

TEST_F(HostBridgeTest, ACallbackForAMissingObjectOrMethodIsWarnedOnceAndDropped) {
  GameObject* root = GameObject::Create("OmbrixVorlix");
  root->AddComponent<Receiver>(&rec);
  GameObject* hidden = GameObject::Create("Lock");
  hidden->AddComponent<Receiver>(&rec);
  // "Lock" does have the method; being inactive is what makes it unreachable, and the warning is
  // the same as for a name that does not exist.
  hidden->SetActive(false);
  Step();
  rec.Clear();
  // Three rounds of the same misses must give one warning per target, while the good call-back
  // keeps arriving in frames 2, 3 and 4.
  for (int frame = 0; frame < 3; ++frame) {
    RecordingHost::SendCallback("Nobody", "OnSettingsTap");
    RecordingHost::SendCallback("OmbrixVorlix", "OnParentsTap");
    RecordingHost::SendCallback("Lock", "OnSettingsTap");
    RecordingHost::SendCallback("OmbrixVorlix", "OnPromoTap", std::to_string(frame));
    Step();
  }
  EXPECT_EQ(rec.With("OnPromoTap"), (Events{"OnPromoTap(0)@2", "OnPromoTap(1)@3", "OnPromoTap(2)@4"}));
  EXPECT_EQ(rec.With("OnSettingsTap"), Events{});
  EXPECT_EQ(log.warnings(),
            (Events{"host call-back 'Nobody.OnSettingsTap' dropped: no active object is named 'Nobody'",
                    "host call-back 'OmbrixVorlix.OnParentsTap' dropped: no component of 'OmbrixVorlix' has the method 'OnParentsTap'",
                    "host call-back 'Lock.OnSettingsTap' dropped: no active object is named 'Lock'"}));
  EXPECT_TRUE(log.errors().empty());
}

TEST_F(HostBridgeTest, ACallbackThatThrowsIsLoggedAndTheNextOneStillArrives) {
  GameObject::Create("OmbrixVorlix")->AddComponent<Receiver>(&rec);
  Step();
  rec.Clear();
  RecordingHost::SendCallback("OmbrixVorlix", "Explode");
  RecordingHost::SendCallback("OmbrixVorlix", "OnSettingsTap");
  // A true result means that the exception stayed inside the delivery and did not stop the loop.
  EXPECT_TRUE(Step());
  EXPECT_EQ(rec.With("OnSettingsTap"), (Events{"OnSettingsTap@2"}));
  // The log entry names the target and the method and carries the text of the exception.
  EXPECT_EQ(log.errors(), (Events{"host call-back 'OmbrixVorlix.Explode': boom"}));
}
