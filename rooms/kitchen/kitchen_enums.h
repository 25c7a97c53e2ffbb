/*
 * Fixes the 32-bit number of each kitchen enumerator and pairs it with a text name. Numbers and
 * names are kept in separate places, so a new member needs both a value in its enum and an entry
 * in the table that follows. Zero is None everywhere except in NodePersonality.
 */
#pragma once
// The kitchen's enumerations, with the member names the data files use.
#include <cstdint>

#include "engine/base/text.h"

namespace zanthe {

enum class NodeShapeEnum : std::int32_t { None = 0, Sphere = 1, Heavy = 2, Light = 3 };
// The strings are written out by hand, so renaming an enumerator leaves its text name as it was.
ENGINE_ENUM_NAMES(NodeShapeEnum, {NodeShapeEnum::None, "None"}, {NodeShapeEnum::Sphere, "Sphere"},
                  {NodeShapeEnum::Heavy, "Heavy"}, {NodeShapeEnum::Light, "Light"});

// Without a None member, a zero-initialised personality is Normal.
enum class NodePersonality : std::int32_t { Normal = 0, Sad = 1, SuperHappy = 2, Thoughtful = 3, Sleepy = 4 };
ENGINE_ENUM_NAMES(NodePersonality, {NodePersonality::Normal, "Normal"}, {NodePersonality::Sad, "Sad"},
                  {NodePersonality::SuperHappy, "SuperHappy"}, {NodePersonality::Thoughtful, "Thoughtful"},
                  {NodePersonality::Sleepy, "Sleepy"});

// Every number is spelled out, so reordering the members does not change their values.
enum class JointType : std::int32_t {
  None = 0, FixedJoint = 1, SpringJoint = 2, SliderJoint = 3, RelativeJoint = 4, WheelJoint = 5, HingeJoint = 6
};
ENGINE_ENUM_NAMES(JointType, {JointType::None, "None"}, {JointType::FixedJoint, "FixedJoint"},
                  {JointType::SpringJoint, "SpringJoint"}, {JointType::SliderJoint, "SliderJoint"},
                  {JointType::RelativeJoint, "RelativeJoint"}, {JointType::WheelJoint, "WheelJoint"},
                  {JointType::HingeJoint, "HingeJoint"});

// Only None has a written number; the rest count up by position, from Ukelele at 1 and Apple at 2
// to Star at 23. Inserting a shape in the middle would shift each one after it, so a new shape
// keeps the existing numbers only at the end.
enum class ToyShapeEnum : std::int32_t {
  None = 0, Ukelele, Apple, Banana, Bone, Carrot, Fishbone, Fork, Knife, Straw, Watermelon, Magnet, BlowTentacle,
  SuctionTentacle, Cracker, Crown, Diamond, Feather, Moon, Pear, Sapphire, Shroom, SodaBottle, Star
};
ENGINE_ENUM_NAMES(ToyShapeEnum, {ToyShapeEnum::None, "None"}, {ToyShapeEnum::Ukelele, "Ukelele"},
                  {ToyShapeEnum::Apple, "Apple"}, {ToyShapeEnum::Banana, "Banana"}, {ToyShapeEnum::Bone, "Bone"},
                  {ToyShapeEnum::Carrot, "Carrot"}, {ToyShapeEnum::Fishbone, "Fishbone"},
                  {ToyShapeEnum::Fork, "Fork"}, {ToyShapeEnum::Knife, "Knife"}, {ToyShapeEnum::Straw, "Straw"},
                  {ToyShapeEnum::Watermelon, "Watermelon"}, {ToyShapeEnum::Magnet, "Magnet"},
                  {ToyShapeEnum::BlowTentacle, "BlowTentacle"}, {ToyShapeEnum::SuctionTentacle, "SuctionTentacle"},
                  {ToyShapeEnum::Cracker, "Cracker"}, {ToyShapeEnum::Crown, "Crown"},
                  {ToyShapeEnum::Diamond, "Diamond"}, {ToyShapeEnum::Feather, "Feather"},
                  {ToyShapeEnum::Moon, "Moon"}, {ToyShapeEnum::Pear, "Pear"}, {ToyShapeEnum::Sapphire, "Sapphire"},
                  {ToyShapeEnum::Shroom, "Shroom"}, {ToyShapeEnum::SodaBottle, "SodaBottle"},
                  {ToyShapeEnum::Star, "Star"});

// Ukelele is 4 here but 1 in ToyShapeEnum, so going from a toy's shape to its collision type needs
// a mapping, not a cast.
enum class KitchenMonsterCollisionType : std::int32_t {
  None = 0, Blob = 1, Cutlery = 2, Hard = 3, Ukelele = 4, Soft = 5, Fruit = 6, Soda = 7
};
ENGINE_ENUM_NAMES(KitchenMonsterCollisionType, {KitchenMonsterCollisionType::None, "None"},
                  {KitchenMonsterCollisionType::Blob, "Blob"}, {KitchenMonsterCollisionType::Cutlery, "Cutlery"},
                  {KitchenMonsterCollisionType::Hard, "Hard"}, {KitchenMonsterCollisionType::Ukelele, "Ukelele"},
                  {KitchenMonsterCollisionType::Soft, "Soft"}, {KitchenMonsterCollisionType::Fruit, "Fruit"},
                  {KitchenMonsterCollisionType::Soda, "Soda"});

// The numbers do not line up with NodeShapeEnum: Heavy is 3 here and 2 there, so casting a heavy
// shape would give the Floaty voice.
enum class KitchenMonsterVoiceType : std::int32_t { None = 0, Regular = 1, Floaty = 2, Heavy = 3 };
ENGINE_ENUM_NAMES(KitchenMonsterVoiceType, {KitchenMonsterVoiceType::None, "None"},
                  {KitchenMonsterVoiceType::Regular, "Regular"}, {KitchenMonsterVoiceType::Floaty, "Floaty"},
                  {KitchenMonsterVoiceType::Heavy, "Heavy"});

}  // namespace zanthe
