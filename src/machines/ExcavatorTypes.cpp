/*
 * Describes the excavator's components to the type registry under string names, in one chain per
 * component. Each chain lists the fields, static values, read-only values and methods that can be
 * reached by name, and a range follows directly after the field it bounds. The strings are
 * separate from the C++ identifiers, so renaming a member leaves its registered name as it was,
 * and data or callers using that name depend on the string.
 */
#include "src/machines/ExcavatorTypes.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/TypeRegistry.h"
#include "src/machines/Digg.h"
#include "src/machines/ExcavatorDiging.h"
#include "src/machines/ExcavatorScript.h"
#include "src/machines/ExcavatorToolsWorking.h"
#include "src/machines/Excavatorchain.h"
#include "src/machines/ResetSpeed.h"
#include "src/machines/TextureChanger.h"

using namespace sw;

void registerExcavatorTypes() {
    // ExcavatorScript holds a reference to an Animator, whose types are registered here ahead of
    // it.
    registerAnimTypes();
    // The matL and matR pointers are left out because start() looks them up from TreadsL and
    // TreadsR. The negative half of the rotSpeed range reverses the direction of travel.
    registerComponent<ExcavatorScript>("ExcavatorScript")
        .field("anim", &ExcavatorScript::anim)
        .field("rotSpeed", &ExcavatorScript::rotSpeed)
        .range(-3600.0, 3600.0)
        .field("opened", &ExcavatorScript::opened)
        .field("InDriveMode", &ExcavatorScript::InDriveMode)
        .field("scrollSpeed", &ExcavatorScript::scrollSpeed)
        .range(-100.0, 100.0)
        .field("offsetL", &ExcavatorScript::offsetL)
        .field("offsetR", &ExcavatorScript::offsetR)
        .field("U", &ExcavatorScript::U)
        .field("V", &ExcavatorScript::V)
        .field("TreadsL", &ExcavatorScript::TreadsL)
        .field("TreadsR", &ExcavatorScript::TreadsR)
        .field("leftTread", &ExcavatorScript::leftTread)
        .field("rightTread", &ExcavatorScript::rightTread)
        .field("WheelFrontLeft", &ExcavatorScript::WheelFrontLeft)
        .field("WheelFrontRight", &ExcavatorScript::WheelFrontRight)
        .field("WheelBackLeft", &ExcavatorScript::WheelBackLeft)
        .field("WheelBackRight", &ExcavatorScript::WheelBackRight)
        .field("Drive", &ExcavatorScript::Drive)
        .field("Reverse", &ExcavatorScript::Reverse)
        .field("leftTurn", &ExcavatorScript::leftTurn)
        .field("rightTurn", &ExcavatorScript::rightTurn)
        .method("DriveTogle", &ExcavatorScript::DriveTogle)
        .method("DriveForward", &ExcavatorScript::DriveForward)
        .method("DriveReverse", &ExcavatorScript::DriveReverse)
        .method("LeftTurn", &ExcavatorScript::LeftTurn)
        .method("RightTurn", &ExcavatorScript::RightTurn);
    // The joint limits are compile-time constants and so are not fields. isShovelUp is registered
    // as static since one value serves the class, not each component.
    registerComponent<ExcavatorToolsWorking>("ExcavatorToolsWorking")
        .field("bigArm", &ExcavatorToolsWorking::bigArm)
        .field("smallArm", &ExcavatorToolsWorking::smallArm)
        .field("scoopTool", &ExcavatorToolsWorking::scoopTool)
        .field("baseRotate", &ExcavatorToolsWorking::baseRotate)
        .field("bigArmSpeed", &ExcavatorToolsWorking::bigArmSpeed)
        .range(-3600.0, 3600.0)
        .field("smallArmSpeed", &ExcavatorToolsWorking::smallArmSpeed)
        .range(-3600.0, 3600.0)
        .field("baseArmSpeed", &ExcavatorToolsWorking::baseArmSpeed)
        .range(-3600.0, 3600.0)
        .field("scoopToolSpeed", &ExcavatorToolsWorking::scoopToolSpeed)
        .range(-3600.0, 3600.0)
        .staticField("isShovelUp", &ExcavatorToolsWorking::isShovelUp);
    // These methods each take the integer position that is passed on to the animator.
    registerComponent<ResetSpeed>("ResetSpeed")
        .field("excav", &ResetSpeed::excav)
        .method("BigArmPosition", &ResetSpeed::BigArmPosition)
        .method("SmallArmPosition", &ResetSpeed::SmallArmPosition)
        .method("ShovelPosition", &ResetSpeed::ShovelPosition);
    registerComponent<Excavatorchain>("Excavatorchain").field("chainMaterial", &Excavatorchain::chainMaterial);
    // isdigg and hitPoint are class-wide, and TextureChanger reads them directly, so a change made
    // through the registry also steers the terrain stamping. The raw ray hit is not exposed.
    registerComponent<ExcavatorDiging>("ExcavatorDiging")
        .field("particles", &ExcavatorDiging::particles)
        .field("sand", &ExcavatorDiging::sand)
        .field("toolColliders", &ExcavatorDiging::toolColliders)
        .field("fillingSand", &ExcavatorDiging::fillingSand)
        .staticField("isdigg", &ExcavatorDiging::isdigg)
        .staticField("hitPoint", &ExcavatorDiging::hitPoint)
        .method("StopParticles", &ExcavatorDiging::StopParticles)
        .method("LevelComplete", &ExcavatorDiging::LevelComplete);
    // The resolution is exposed through getters that return copies, so it can be inspected by name
    // but not set.
    registerComponent<Digg>("Digg")
        .field("DepthofDigg", &Digg::DepthofDigg)
        .range(-1.0, 1.0)
        .field("DiggTexture", &Digg::DiggTexture)
        .readOnly("xRes", [](const Digg& d) { return d.xRes; })
        .readOnly("yRes", [](const Digg& d) { return d.yRes; });
    // start() takes these sizes from the terrain and stamp() relies on them for its bounds, hence
    // read-only.
    registerComponent<TextureChanger>("TextureChanger")
        .field("tex", &TextureChanger::tex)
        .readOnly("xRes", [](const TextureChanger& t) { return t.xRes; })
        .readOnly("yRes", [](const TextureChanger& t) { return t.yRes; })
        .readOnly("layers", [](const TextureChanger& t) { return t.layers; });
}
