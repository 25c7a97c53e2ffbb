/*
 * Fetches the promotion for this device in two JSON POSTs, one after the other. The base address
 * follows from the service mode, is checked, and gets the call's path added. The app list from the
 * first answer passes through the native bridge's availability check into the body of the second,
 * so the second depends on the first. Results and failures are left in the members, and the outer
 * routine then raises one of the two call-back lists. The endpoints and the run-only local address
 * are held process-wide until they are reset.
 */
#include "platform/service.h"

#include <utility>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/platform/application.h"
#include "engine/platform/host_bridge.h"
#include "engine/platform/json.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/web_request.h"
#include "engine/scene/resources.h"
#include "framework/util/json_record.h"
#include "platform/controller.h"
#include "platform/native.h"
#include "platform/platform_data.h"

namespace zanthe {
namespace {

constexpr const char* kEndpointsResource = "ServiceEndpoints";
constexpr const char* kNoConfigUrl = "Could not retrieve a valid ConfigUrl";

std::optional<std::string>& RunBaseUrl() {
  static std::optional<std::string> url;
  return url;
}

// Empty means not read yet, which is what makes Current load the resource.
std::optional<ServiceEndpoints>& HeldEndpoints() {
  static std::optional<ServiceEndpoints> endpoints;
  return endpoints;
}

ServiceEndpoints LoadEndpoints() {
  ServiceEndpoints endpoints;
  const auto* asset = engine::Resources::Load<engine::TextAsset>(kEndpointsResource);
  std::string error;
  if (asset == nullptr || !ReadJsonRecord(asset->text(), endpoints, JsonNaming::AsDeclared, &error)) {
    engine::Debug::LogError(std::string("ServiceEndpoints: ") + (asset == nullptr ? "no such resource" : error) +
                            "; the cross-promotion service cannot be reached");
    // A fresh record is returned, so nothing that a failed read may have filled in is used. Its
    // empty addresses do not pass IsAllowedAddress, and a load then ends in Error without sending
    // anything.
    return ServiceEndpoints{};
  }
  return endpoints;
}

// https, or plain http to this machine: the only addresses the body may go to.
bool IsAllowedAddress(const std::string& url) {
  if (engine::StartsWith(url, "https://")) return url.size() > 8;
  constexpr std::string_view kHttp = "http://";
  if (!engine::StartsWith(url, kHttp)) return false;
  std::string host = url.substr(kHttp.size());
  host = host.substr(0, host.find('/'));
  // A bracketed IPv6 host contains colons itself, so it is cut after the bracket and not at the
  // first colon: "[::1]:8080" gives "[::1]". Without a closing bracket, npos + 1 wraps to 0 and
  // the host becomes empty.
  if (!host.empty() && host.front() == '[') {
    host = host.substr(0, host.find(']') + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  return engine::IsLoopbackHost(host);
}

// The mode is read anew on each call, so the two requests of one load each use the mode in force
// when they are built.
std::optional<std::string> BaseUrl() {
  switch (Controller::CurrentServiceMode()) {
    case ServiceMode::Local: return ServiceDebug::BaseUrl();
    case ServiceMode::Debug: return ServiceEndpoints::Current().Staging;
    case ServiceMode::Release: return ServiceEndpoints::Current().Production;
    case ServiceMode::Unknown: break;
  }
  return std::nullopt;
}

std::optional<std::string> UrlWithPath(const char* path) {
  const std::optional<std::string> base = BaseUrl();
  // The local developer address goes through this check like the others. The path brings its own
  // leading slash, so a base address should be configured without a trailing one.
  if (!base || !IsAllowedAddress(*base)) return std::nullopt;
  return *base + path;
}

// The request's failure as the service client reports it: its response headers, or that there
// were none, then the transfer's own error.
std::string DownloadError(const char* what, const char* arrow, const engine::WebRequest& request) {
  const std::string head = std::string("Could not download ") + what + " data.\n-> ";
  if (request.responseHeaders().empty()) return head + "No response headers. \n->Actual Error: " + request.error();
  std::string headers = "{\n";
  for (const engine::WebHeader& h : request.responseHeaders()) headers += "\t" + h.name + " = " + h.value + "\n";
  headers += "}\n";
  return head + "Response Header: " + headers + "\n" + arrow + "Actual Error: " + request.error();
}

engine::WebRequest PostWebRequest(const std::string& url, const std::string& jsonData) {
  engine::WebRequest request = engine::WebRequest::Post(url, jsonData, "application/json");
  // The time limit comes from the endpoints record in Local mode too, so that mode also needs the
  // resource.
  request.SetTimeout(ServiceEndpoints::Current().TimeoutSeconds);
  return request;
}

void ReplaceAll(std::string& text, std::string_view from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains the searched text
  // is not replaced again: "a" to "aa" turns "aa" into "aaaa" and stops. The searched text must
  // not be empty, since it would match at each position and the loop would not end.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

const char* ServiceModeName(ServiceMode mode) {
  switch (mode) {
    case ServiceMode::Local: return "Local";
    case ServiceMode::Debug: return "Debug";
    case ServiceMode::Release: return "Release";
    case ServiceMode::Unknown: break;
  }
  // A number that names no member ends up here as well.
  return "Unknown";
}

const char* ServiceStateName(ServiceState state) {
  switch (state) {
    case ServiceState::Loading: return "Loading";
    case ServiceState::Complete: return "Complete";
    case ServiceState::Error: return "Error";
    case ServiceState::Unknown: break;
  }
  return "Unknown";
}

const ServiceEndpoints& ServiceEndpoints::Current() {
  std::optional<ServiceEndpoints>& held = HeldEndpoints();
  // The result of a failed read is held too, so the resource is not tried again, nor the error
  // logged again, until Reset. The returned reference points into the held record and must not be
  // kept across Reset.
  if (!held) held = LoadEndpoints();
  return *held;
}

void ServiceEndpoints::Set(ServiceEndpoints endpoints) { HeldEndpoints() = std::move(endpoints); }
void ServiceEndpoints::Reset() { HeldEndpoints().reset(); }

std::string ServiceDebug::BaseUrlDefault() { return ServiceEndpoints::Current().Staging; }

std::string ServiceDebug::BaseUrl() {
  if (const std::optional<std::string>& run = RunBaseUrl()) return *run;
  // The test is for the key and not for its text, so an empty stored address counts as set and
  // does not fall back to staging.
  if (engine::PlayerPrefs::HasKey(playerPrefsBaseUrl)) return engine::PlayerPrefs::GetString(playerPrefsBaseUrl);
  return BaseUrlDefault();
}

void ServiceDebug::SetBaseUrl(const std::string& url) { engine::PlayerPrefs::SetString(playerPrefsBaseUrl, url); }
void ServiceDebug::SetBaseUrlForThisRun(const std::string& url) { RunBaseUrl() = url; }
// The stored address is left alone, so BaseUrl goes back to it, or to staging when none is stored.
void ServiceDebug::Reset() { RunBaseUrl().reset(); }

std::optional<std::string> Service::ConfigUrl() { return UrlWithPath("/api/appList"); }
std::optional<std::string> Service::PromoUrl() { return UrlWithPath("/api/titleTile"); }
std::string Service::StreamingAssetsPath() { return engine::Application::streamingAssetsPath(); }

void Service::Load() {
  if (State != ServiceState::Unknown) return;
  StartRoutine(LoadAsync(), "LoadAsync");
}

void Service::Clear() {
  // The routine must stop first; left running, it could fill in PromoData and set Complete after
  // the members were cleared. No call-back is raised for a load stopped this way.
  StopAllRoutines();
  ConfigData.reset();
  PromoData.reset();
  Error.reset();
  State = ServiceState::Unknown;
  Timestamp = 0.0f;
}

// Only records the failure. The calling routine must return by itself, and LoadAsync raises
// OnError once it has.
void Service::Fail(std::string error) {
  Error = std::move(error);
  State = ServiceState::Error;
}

void Service::Raise(const std::vector<ServiceCallback>& callbacks) {
  const std::vector<ServiceCallback> copy = callbacks;  // a call-back may change the list
  for (const ServiceCallback& callback : copy) callback(*this);
}

engine::Routine Service::LoadAsync() {
  // One frame is allowed for the mode to be set. If it is still Unknown then, ConfigUrl gives
  // nothing and the load ends in Error.
  if (Controller::CurrentServiceMode() == ServiceMode::Unknown) co_await engine::WaitForNextFrame();
  State = ServiceState::Loading;
  Timestamp = 0.0f;
  co_await LoadConfigDataAsync();
  // Besides skipping a useless request, this test protects LoadPromoDataAsync, which uses
  // ConfigData without checking that it is there.
  if (State != ServiceState::Error) co_await LoadPromoDataAsync();
  if (State == ServiceState::Error) {
    Timestamp = 0.0f;
    Raise(OnError);
  } else {
    State = ServiceState::Complete;
    // State and Timestamp are final before the call-backs run, so these can read them, or call
    // Clear.
    Timestamp = Controller::RealtimeSinceStartup();
    Raise(OnComplete);
  }
}

engine::Routine Service::LoadConfigDataAsync() {
  const std::optional<std::string> url = ConfigUrl();
  if (!url) {
    Fail(kNoConfigUrl);
    co_return;
  }
  engine::Json body = engine::Json::object();
  body["platform"] = PlatformUtil::VendorName(PlatformUtil::ActiveVendor());
  body["ombrixvorlix_sdk_version"] = Native::kLibraryVersion;
  engine::WebRequest request = PostWebRequest(*url, engine::DumpJson(body));
  co_await engine::WaitForAsync(request.Send());
  // The transfer's error is tested before the answer is parsed, so a failed download is reported
  // as such and not as bad JSON.
  if (!request.error().empty()) {
    Fail(DownloadError("config", "->", request));
    co_return;
  }
  // The answer is read into a local list, so ConfigData is set only from a complete read.
  std::vector<App> apps;
  std::string why;
  if (!ReadJsonRecord(request.text(), apps, JsonNaming::Underscore, &why)) {
    ConfigData.reset();
    Fail("Could not parse config data: " + why);
    co_return;
  }
  ConfigData = ServiceConfigData{std::move(apps)};
}

engine::Json Service::PromoRequestBody(const std::vector<App>& apps) {
  Native* native = Controller::NativeOrNull();
  // A missing bridge is reported by exception because the function has no other way to fail;
  // LoadPromoDataAsync calls it inside a try block for that reason.
  if (native == nullptr) throw engine::HostError("no native bridge");
  engine::Json body = engine::Json::object();
  body["total_memory"] = native->TotalMemory();
  body["bundle_id"] = Native::BundleId();
  body["bundle_version"] = native->BundleVersion();
  body["bundle_version_code"] = native->BundleVersionCode();
  // The list is written as it was passed in, so the caller has to run the availability check
  // beforehand.
  body["apps"] = WriteJsonRecord(apps);
  body["internet_connection_type"] = ConnectivityTypeName(Native::InternetConnectionType());
  body["language"] = native->Language();
  body["locale"] = native->Locale();
  body["operating_system"] = Native::OperatingSystem();
  body["operating_system_version"] = native->OperatingSystemVersion();
  body["platform"] = PlatformUtil::VendorName(PlatformUtil::ActiveVendor());
  body["platform_features"] = engine::ApplyNamingRule(native->PlatformFeatures());
  body["region"] = native->Region();
  body["screen_density"] = engine::JsonFloat(Native::ScreenDensity());
  body["screen_orientation"] = engine::ScreenOrientationName(Native::ScreenOrientation());
  body["screen_height"] = Native::ScreenHeight();
  body["screen_width"] = Native::ScreenWidth();
  body["screen_adjusted_height"] = Native::ScreenAdjustedHeight();
  body["screen_adjusted_width"] = Native::ScreenAdjustedWidth();
  body["time_zone"] = native->TimeZone();
  body["url_scheme"] = Native::UrlScheme();
  body["vendor_id"] = native->VendorId();
  body["company_name"] = CompanyNameOmbrixVale;
  body["ombrixvorlix_sdk_version"] = Native::kLibraryVersion;
  body["android_device_architecture"] = native->AndroidDeviceArchitecture();
  return body;
}

engine::Routine Service::LoadPromoDataAsync() {
  std::string body;
  // A failing host query ends the load as an unreadable answer would, not stuck in Loading.
  try {
    Native* native = Controller::NativeOrNull();
    if (native == nullptr) throw engine::HostError("no native bridge");
    // The checked list replaces the downloaded one, so OnComplete call-backs see the checked apps
    // in ConfigData as well.
    ConfigData->Apps = native->CheckAppsAvailability(ConfigData->Apps);
    body = engine::DumpJson(PromoRequestBody(ConfigData->Apps));
  } catch (const std::exception& e) {
    PromoData.reset();
    Fail(std::string("Could not parse promo data: ") + e.what());
    co_return;
  }
  // The address is worked out and checked again, because the mode or the local address may have
  // changed while the first request was under way.
  const std::optional<std::string> url = PromoUrl();
  if (!url) {
    Fail(kNoConfigUrl);
    co_return;
  }
  engine::WebRequest request = PostWebRequest(*url, body);
  co_await engine::WaitForAsync(request.Send());
  if (!request.error().empty()) {
    Fail(DownloadError("promo", "-> ", request));
    co_return;
  }
  engine::Debug::Log("LoadPromoDataAsync API call returned OK: " + request.text());
  ServicePromoData promo;
  std::string why;
  if (!ReadJsonRecord(request.text(), promo, JsonNaming::Underscore, &why)) {
    PromoData.reset();
    Fail("Could not parse promo data: " + why);
    co_return;
  }
  const std::string assets = StreamingAssetsPath();
  // The service cannot know where the app's own files lie, so it may send a marker in their place.
  // With the path "/data/assets", "%streamingAssetsPath%/tile.png" becomes
  // "/data/assets/tile.png". This is done on the local copy, so readers of PromoData do not meet
  // the marker.
  ReplaceAll(promo.ImageUrl, "%streamingAssetsPath%", assets);
  ReplaceAll(promo.PageUrl, "%streamingAssetsPath%", assets);
  PromoData = std::move(promo);
}

}  // namespace zanthe
