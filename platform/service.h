#pragma once
// The cross-promotion service's client, on the library's child "Service". One load asks the
// service for the maker's app list, then for the title tile chosen for this device and its
// installed apps; both are JSON POSTs. Every failure ends the load in Error with its text and
// OnError; Clear stops a load in flight (its request is aborted with it).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/loop/routine.h"
#include "engine/object/behaviour.h"
#include "engine/platform/json_fwd.h"

namespace zanthe {

enum class ServiceMode : int { Unknown = 0, Local = 1, Debug = 2, Release = 3 };
enum class ServiceState : int { Unknown = 0, Loading = 1, Complete = 2, Error = 3 };
const char* ServiceModeName(ServiceMode mode);
const char* ServiceStateName(ServiceState state);

// One of the maker's apps that may be promoted.
struct App {
  std::string BundleId;
  std::string Name;
  bool Installed = false;
  std::string UrlScheme;
  std::string CompanyName;
  template <class V>
  void Visit(V& v) {
    v("BundleId", BundleId);
    v("Name", Name);
    v("Installed", Installed);
    v("UrlScheme", UrlScheme);
    v("CompanyName", CompanyName);
  }
};

struct ServiceConfigData {
  std::vector<App> Apps;
};

// The promotion the service chose for the home screen.
struct ServicePromoData {
  std::string ImageUrl;
  std::string PageUrl;
  std::string CampaignId;
  std::string CampaignName;
  std::string PromoId;
  template <class V>
  void Visit(V& v) {
    v("ImageUrl", ImageUrl);
    v("PageUrl", PageUrl);
    v("CampaignId", CampaignId);
    v("CampaignName", CampaignName);
    v("PromoId", PromoId);
  }
};

// Where the service lives, from the resource "ServiceEndpoints": the production and staging
// base addresses and how long one request may take.
struct ServiceEndpoints {
  std::string Production;
  std::string Staging;
  float TimeoutSeconds = 15.0f;
  template <class V>
  void Visit(V& v) {
    v("Production", Production);
    v("Staging", Staging);
    v("TimeoutSeconds", TimeoutSeconds);
  }
  // The resource's record; on a missing or malformed one, an error log and no addresses.
  static const ServiceEndpoints& Current();
  // Holds this record instead of the resource's (a build configured in place).
  static void Set(ServiceEndpoints endpoints);
  static void Reset();
};

// The local service's address, a stored setting (a developer's own stand-in of the service).
// A run may set it for itself only: that address is held in memory, ahead of the stored one,
// which stays as configured for later runs.
class ServiceDebug {
 public:
  static constexpr const char* playerPrefsBaseUrl = "OmbrixVorlixBaseUrl";
  static std::string BaseUrlDefault();  // the staging address
  static std::string BaseUrl();
  static void SetBaseUrl(const std::string& url);
  static void SetBaseUrlForThisRun(const std::string& url);
  static void Reset();  // no run-only address
  static std::string ConfigUrl() { return BaseUrl() + "/api/appList"; }
  static std::string PromoUrl() { return BaseUrl() + "/api/titleTile"; }
};

class Service : public engine::Behaviour {
  ENGINE_OBJECT(Service, engine::Behaviour)

 public:
  using ServiceCallback = std::function<void(Service&)>;
  static constexpr const char* CompanyNameOmbrixVale = "Ombrix Vale";
  static constexpr const char* CompanyNameDulcraDulcra = "Dulcra Dulcra";

  std::vector<ServiceCallback> OnComplete;
  std::vector<ServiceCallback> OnError;

  std::optional<ServiceConfigData> ConfigData;
  std::optional<ServicePromoData> PromoData;
  std::optional<std::string> Error;
  ServiceState State = ServiceState::Unknown;
  float Timestamp = 0.0f;  // seconds since start-up at the last successful load, else 0

  // Starts a load only in Unknown.
  void Load();
  void Clear();
  bool IsLoaded() const { return State == ServiceState::Complete || State == ServiceState::Error; }

  // By mode; none in Unknown, and none for an address that is neither https nor plain http to
  // this machine (the body describes a child's device).
  static std::optional<std::string> ConfigUrl();
  static std::optional<std::string> PromoUrl();
  static std::string StreamingAssetsPath();

  // The title tile's body (fields of the native bridge's device queries, in the service's order).
  static engine::Json PromoRequestBody(const std::vector<App>& apps);

 private:
  engine::Routine LoadAsync();
  engine::Routine LoadConfigDataAsync();
  engine::Routine LoadPromoDataAsync();
  void Fail(std::string error);
  void Raise(const std::vector<ServiceCallback>& callbacks);
};

}  // namespace zanthe
