/*
 * Hands the service address to the controller before the application-start call, then shows the
 * tiles; an empty address starts nothing and gives false.
 */
#include "app/host/promotion_option.h"

#include "engine/base/log.h"
#include "platform/controller.h"
#include "platform/facade.h"

namespace app {

bool StartPromotion(const Options& options) {
  if (options.promoUrl.empty()) return false;
  zanthe::Controller::UseLocalService(options.promoUrl);
  engine::Debug::Log("promotion: the cross-promotion service at " + options.promoUrl);
  zanthe::Facade::OnApplicationStart();
  zanthe::Facade::ShowGUI(false, false);
  return true;
}

}  // namespace app
