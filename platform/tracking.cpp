/*
 * Measures how long rooms, screens and basement tracks last, counts touches on features, and sends
 * the totals as analytics events through the facade. Entering a room starts its clocks and, where
 * touches are reported, clears their counts. Changes of screen or track in between add the time
 * just ended to a running total. Leaving closes the open stretch, sends the totals and sets the
 * time totals back to zero, so entry and exit calls must come in pairs. The state is class-wide,
 * and the event names sent are also kept in a list.
 */
#include "platform/tracking.h"

#include <cmath>

#include "engine/base/text.h"
#include "engine/base/time.h"
#include "engine/platform/json.h"
#include "platform/facade.h"

namespace zanthe {
namespace {

// The position of a name is the number of its FeatureTouches value, so the two orders must change
// together. An entry left out shifts the later names and leaves a null pointer at the end.
constexpr std::array<const char*, Tracking::kFeatureCount> kFeatureKeys{
    "Eyes",           "Eyebrows",        "Ears",          "Nose",          "Mouth",        "Teeth",
    "Tophead",        "Brain Music Speed", "Brain Switch", "Toy Dispenser", "Vacuum",       "Blower",
    "Blob Left Eye",  "Blob Middle Eye", "Blob Right Eye", "Ukelele",      "Watermelon",   "Apple",
    "Banana",         "Bone",            "Carrot",        "Fishbone",      "Fork",         "Knife",
    "Straw",          "Magnet",          "Cracker",       "Crown",         "Diamond",      "Blow Tentacle",
    "Feather",        "Sapphire",        "Moon",          "Pear",          "Shroom",       "Soda Bottle",
    "Star",           "Suction Tentacle"};

constexpr const char* kLocationName = "Location Name";

// The list grows with each event until ClearSentEvents.
std::vector<std::string>& Sent() {
  static std::vector<std::string> sent;
  return sent;
}

std::vector<int>& ScreenReports() {
  static std::vector<int> reports;
  return reports;
}

// Whole seconds, a half going to the even neighbour (the default rounding mode).
std::int64_t WholeSeconds(double from, double to) { return static_cast<std::int64_t>(std::nearbyint(to - from)); }

std::string TwoDecimals(float seconds) { return engine::FormatFixed(seconds, 2); }

bool IsScreenTimedRoom(std::string_view level) { return level == "Kitchen" || level == "Laboratory"; }

}  // namespace

const char* Tracking::FeatureKey(FeatureTouches feature) {
  const auto i = static_cast<std::size_t>(feature);
  // A negative value becomes a huge unsigned one in the cast, so it too gives the empty name.
  return i < kFeatureKeys.size() ? kFeatureKeys[i] : "";
}

// Unscaled time keeps durations right when the game's time scale changes.
double Tracking::Now() { return engine::Time::unscaledTimeAsDouble(); }

void Tracking::SendEvent(std::string_view eventName) {
  Sent().emplace_back(eventName);
  Facade::TrackEvent(std::string(eventName), nullptr, false);
}

void Tracking::SendEvent(std::string_view eventName, const std::vector<std::string>& keysAndValues) {
  engine::Json parameters = engine::Json::object();
  InsertPairsIntoDict(parameters, keysAndValues);
  Sent().emplace_back(eventName);
  Facade::TrackEvent(std::string(eventName), &parameters, false);
}

void Tracking::SendEvent(std::string_view eventName, std::initializer_list<std::string_view> keysAndValues) {
  SendEvent(eventName, std::vector<std::string>(keysAndValues.begin(), keysAndValues.end()));
}

void Tracking::InsertPairsIntoDict(engine::Json& dict, const std::vector<std::string>& pairs) {
  // The first value for a key wins, and a last key without a value is dropped: {"A", "1", "A",
  // "2", "B"} gives only A = "1".
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
    if (!dict.contains(pairs[i])) dict[pairs[i]] = pairs[i + 1];
  }
}

void Tracking::OnEnterRoom(std::string_view levelName) {
  CurrentScreen = 0;
  _roomEnterTime = Now();
  if (IsScreenTimedRoom(levelName)) _screenEnterTime = _roomEnterTime;
  SendEvent(UserEntersRoom, {kLocationName, levelName});
  // The basement starts with track 0 playing, timed from the moment of entry.
  if (levelName == "Basement") {
    _curentIndexTrackPlaying = 0;
    _trackStartingTime = _roomEnterTime;
  }
  // These are the rooms whose touches are reported on exit, so their counts must start from zero
  // here.
  if (levelName == "Basement" || levelName == "Kitchen") ResetFeatureCounts();
}

void Tracking::OnExitRoom(std::string_view levelName) {
  _roomExitTime = Now();
  // Halves go to the even second: a stay of 2.5 seconds is sent as 2, one of 3.5 as 4.
  ReportRoomExit(levelName, WholeSeconds(_roomEnterTime, _roomExitTime));
  if (levelName == "Basement") ReportBasement(levelName);
  if (levelName == "Kitchen") {
    ReportFeatures(KitchenFeatures, levelName, FeatureTouches::ToyDispenser, FeatureTouches::SuctionTentacle, false);
  }
}

void Tracking::ReportRoomExit(std::string_view levelName, std::int64_t duration) {
  const std::string name(levelName);
  if (!IsScreenTimedRoom(levelName)) {
    SendEvent(UserExistsRoom, {kLocationName, name, "Duration", std::to_string(duration)});
    return;
  }
  // Credits the time since the last change to the current screen; without this call the last
  // stretch would be missing from the totals. It also adds an entry to ScreenChanges.
  OnUserChangesScreens(CurrentScreen);
  SendEvent(UserExistsRoom, {kLocationName, name, "Duration", std::to_string(duration), "Screen 1 Duration",
                             std::to_string(_screenTargets[0]), "Screen 2 Duration", std::to_string(_screenTargets[1])});
  _screenTargets = {0, 0};
}

void Tracking::ReportBasement(std::string_view levelName) {
  // Passing -1 closes the playing track, so its time is in the totals sent next.
  OnBasementTrackChange(-1);
  SendEvent(BasementMusic, {kLocationName, std::string(levelName), "Track 1 Duration", TwoDecimals(_basemenetTracks[0]),
                            "Track 2 Duration", TwoDecimals(_basemenetTracks[1]), "Track 3 Duration",
                            TwoDecimals(_basemenetTracks[2])});
  _basemenetTracks = {0.0f, 0.0f, 0.0f};
  ReportFeatures(BasementFeatures, levelName, FeatureTouches::Eyes, FeatureTouches::BrainSwitch, true);
}

void Tracking::ReportFeatures(const char* eventName, std::string_view levelName, FeatureTouches first,
                              FeatureTouches last, bool withWakeUp) {
  std::vector<std::string> pairs{kLocationName, std::string(levelName)};
  if (withWakeUp) pairs.insert(pairs.end(), {"Monster Wakes Up", std::to_string(OnMonsterWakeUp)});
  // The range includes both ends and follows the numbers of FeatureTouches, so a feature inserted
  // between them joins this event.
  for (int f = static_cast<int>(first); f <= static_cast<int>(last); ++f) {
    const auto feature = static_cast<FeatureTouches>(f);
    const auto it = _objectTouches.find(feature);
    // A feature without an entry is sent as 0, and looking it up with find does not add one.
    pairs.insert(pairs.end(), {FeatureKey(feature), std::to_string(it != _objectTouches.end() ? it->second : 0)});
  }
  SendEvent(eventName, pairs);
}

void Tracking::ResetFeatureCounts() {
  _objectTouches.clear();
  for (int f = 0; f < kFeatureCount; ++f) _objectTouches[static_cast<FeatureTouches>(f)] = 0;
}

void Tracking::OnUserChangesScreens(int screenID) {
  ScreenReports().push_back(screenID);
  _screenChangeTime = Now();
  // Screen time is counted only once a kitchen or laboratory entry has started its clock.
  if (_screenEnterTime && (screenID == 0 || screenID == 1)) {
    // The time since the last change goes to screenID, which therefore names the screen being
    // left. Entering at 10 seconds, passing 0 at 14 and 1 at 20 gives 4 and 6. Each stretch is
    // rounded by itself, so two of 1.4 seconds add up to 2, not 3.
    _screenTargets[static_cast<std::size_t>(screenID)] +=
        static_cast<std::int32_t>(WholeSeconds(*_screenEnterTime, *_screenChangeTime));
  }
  _screenEnterTime = _screenChangeTime;
}

// Adds the time just ended to the track that was playing, then makes index the playing one.
// Entering at 100 seconds, changing to 2 at 130.5 and leaving at 140 gives track 0 30.5 seconds
// and track 2 9.5. Naming the track already playing adds nothing and lets its clock run on.
void Tracking::OnBasementTrackChange(int index) {
  double elapsed = 0.0;
  if (index == -1) {
    _trackEndTime = Now();
    if (_trackStartingTime) elapsed = *_trackEndTime - *_trackStartingTime;
  } else if (index != _curentIndexTrackPlaying) {
    _trackEndTime = Now();
    if (_trackStartingTime) elapsed = *_trackEndTime - *_trackStartingTime;
    _trackStartingTime = Now();
  }
  // With no track playing (-1) the elapsed time is dropped, so closing twice does not count twice.
  if (_curentIndexTrackPlaying >= 0 && _curentIndexTrackPlaying <= 2) {
    _basemenetTracks[static_cast<std::size_t>(_curentIndexTrackPlaying)] += static_cast<float>(elapsed);
  }
  _curentIndexTrackPlaying = index;
}

// A feature without an entry starts from 0 here, so this also works before any room has been
// entered.
void Tracking::CatchTouches(FeatureTouches ft) { ++_objectTouches[ft]; }

const std::vector<std::string>& Tracking::SentEvents() { return Sent(); }
const std::vector<int>& Tracking::ScreenChanges() { return ScreenReports(); }

void Tracking::ClearSentEvents() {
  Sent().clear();
  ScreenReports().clear();
}

void Tracking::Reset() {
  ClearSentEvents();
  CurrentScreen = 0;
  OnMonsterWakeUp = 0;
  // An exit reported without an entry is then timed from this reset.
  _roomEnterTime = _roomExitTime = Now();
  _screenEnterTime = _screenChangeTime = _trackStartingTime = _trackEndTime = std::nullopt;
  _screenTargets = {0, 0};
  _basemenetTracks = {0.0f, 0.0f, 0.0f};
  _curentIndexTrackPlaying = -1;
  _objectTouches.clear();
}

}  // namespace zanthe
