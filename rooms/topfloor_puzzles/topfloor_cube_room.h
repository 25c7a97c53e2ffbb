#pragma once
// The room's parts the cube and its puzzles use; each is none outside the top floor.
namespace zanthe {

class TopFloor;
class TopFloorFoodManager;
class TopFloorMonsterManager;

TopFloor* CubeRoom();
TopFloorFoodManager* CubeFoodManager();
TopFloorMonsterManager* CubeTravellers();
// The table top's height; 0 without a table.
float CubeTableHeight();
// Nothing without a room camera.
void ShakeRoomCamera(float duration, float intensity, float radius);

}  // namespace zanthe
