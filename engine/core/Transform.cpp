/*
 * Works out world poses on demand by walking up the parents; only local values are stored, so
 * moving a parent moves its children without touching them. World setters convert into the
 * parent's space first, then count the change. The counter belongs to this transform alone: a
 * parent's move does not raise a child's version.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

namespace sw {

Transform* Transform::parent() const {
    SceneObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

int Transform::childCount() const { return static_cast<int>(owner_->children().size()); }

Transform* Transform::getChild(int index) const {
    const auto& ch = owner_->children();
    if (index < 0 || index >= static_cast<int>(ch.size())) return nullptr;
    return &ch[static_cast<size_t>(index)]->transform();
}

Transform* Transform::find(std::string_view path) const {
    SceneObject* o = owner_->findChild(path);
    return o ? &o->transform() : nullptr;
}

// Maps -90 to 270 and 725 to 5. The second subtraction catches a tiny negative angle that rounds
// up to exactly 360 when 360 is added.
static float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a == 0.0f ? 0.0f : a; // no negative zero
}

Vec3 Transform::localEulerAngles() const {
    if (eulerHint_) return *eulerHint_;
    return localRot_.eulerAngles();
}

void Transform::setLocalEulerAngles(Vec3 deg) {
    localRot_ = Quat::euler(deg);
    // Many angle triples give the same rotation, so the angles set are kept for reading back;
    // setters that change the rotation another way drop them.
    eulerHint_ = Vec3{wrap360(deg.x), wrap360(deg.y), wrap360(deg.z)};
    changed();
}

Vec3 Transform::position() const {
    Transform* p = parent();
    return p ? p->transformPoint(localPos_) : localPos_;
}

void Transform::setPosition(Vec3 pos) {
    Transform* p = parent();
    localPos_ = p ? p->inverseTransformPoint(pos) : pos;
    changed();
}

Quat Transform::rotation() const {
    Transform* p = parent();
    return p ? (p->rotation() * localRot_).normalized() : localRot_;
}

void Transform::setRotation(Quat q) {
    Transform* p = parent();
    localRot_ = p ? (p->rotation().inverse() * q).normalized() : q.normalized();
    eulerHint_.reset();
    changed();
}

Vec3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? Vec3::scale(p->lossyScale(), localScale_) : localScale_;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 v = localRot_ * Vec3::scale(local, localScale_) + localPos_;
    Transform* p = parent();
    return p ? p->transformPoint(v) : v;
}

// Undoes transformPoint from the outermost ancestor inward. With position 1 and scale 2 on an
// axis, local 3 maps to 7, and 7 comes back as (7 - 1) / 2 = 3. An axis scaled to zero has no
// inverse and gives 0.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Transform* p = parent();
    Vec3 v = p ? p->inverseTransformPoint(world) : world;
    v = localRot_.inverse() * (v - localPos_);
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float deg) {
    Quat q = Quat::angleAxis(deg, axis);
    Vec3 pos = position();
    setPosition(point + q * (pos - point));
    setRotation(q * rotation());
}

} // namespace sw
