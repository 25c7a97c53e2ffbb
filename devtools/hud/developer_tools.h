#pragma once
// The developer tools over the game: the HUD with its panel builder and buttons, the log
// console and the FPS counter, on one object kept across scene loads. They can rewrite saved
// progress, so the program makes them only in a developer build or when asked to.
namespace engine {
class GameObject;
}

namespace zanthe {

class DeveloperTools {
 public:
  // Builds the tools in the active scene and keeps them across loads; the HUD starts hidden,
  // as do the console and the counter. Returns the tools' root. Call once, with a Runtime.
  static engine::GameObject* Install();
  // The tools' root, or null when they were not made.
  static engine::GameObject* root();
};

// Every class-wide value of the developer tools back to its start-up state.
void ResetDevtoolsStatics();

}  // namespace zanthe
