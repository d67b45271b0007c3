// Transform: position, rotation and scale of a scene object relative to its parent.
#pragma once
#include <optional>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace sw {

class SceneObject;

class Transform : public Object {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}

    SceneObject& gameObject() const { return *owner_; }
    Transform* parent() const;
    int childCount() const;
    Transform* getChild(int index) const; ///< nullptr when out of range
    /// Direct child by name (a "/" separated path descends).
    Transform* find(std::string_view path) const;

    Vec3 localPosition() const { return localPos_; }
    void setLocalPosition(Vec3 p) {
        localPos_ = p;
        changed();
    }
    Quat localRotation() const { return localRot_; }
    void setLocalRotation(Quat q) {
        localRot_ = q.normalized();
        eulerHint_.reset();
        changed();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        changed();
    }
    /// Reads back the angles last set (normalised to [0, 360)) while the rotation is unchanged.
    Vec3 localEulerAngles() const;
    void setLocalEulerAngles(Vec3 deg);

    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 deg) { setRotation(Quat::euler(deg)); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

    void translate(Vec3 delta) { setPosition(position() + delta); }
    /// Rotate about a world-space axis through a world point.
    void rotateAround(Vec3 point, Vec3 axis, float deg);
    /// Rotate by Euler angles in local space.
    void rotate(Vec3 deg) { setLocalRotation(localRot_ * Quat::euler(deg)); }

    /// Counts every change to this transform (physics uses it to tell moved bodies).
    uint64_t version() const { return version_; }

private:
    void changed() { ++version_; }
    SceneObject* owner_;
    Vec3 localPos_{};
    Quat localRot_{};
    Vec3 localScale_{1, 1, 1};
    std::optional<Vec3> eulerHint_;
    uint64_t version_ = 0;
};

} // namespace sw
