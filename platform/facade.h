#pragma once
// The platform-services facade. Only the two questions the back key asks are here yet: the
// parents' gate and modal windows do not exist until the platform services do.
namespace zanthe {

class Facade {
 public:
  static bool IsParentalLockVisible() { return false; }
  static bool IsModalOpen() { return false; }
};

}  // namespace zanthe
