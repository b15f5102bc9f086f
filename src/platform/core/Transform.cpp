/*
 * Stores only the local pose and works out the world pose by going up the parents at each call, so
 * there is no cached matrix to keep current. Setters for world values convert through the parent
 * and write local ones. Re-parenting moves the transform between a parent's children, the scene's
 * roots and its templates, and a transform's parent pointer must agree with the list that holds
 * it.
 */
#include "platform/core/Transform.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/reflection/TypeRegistry.h"

#include <algorithm>

namespace ds {

Mat4 Transform::localToWorld() const {
    const Mat4 local = localMatrix();
    // The parent's matrix stands on the left, so a point goes through the local pose first and the
    // parents' after it.
    return parent_ ? parent_->localToWorld() * local : local;
}

Mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 Transform::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

// A parent scaled (2, 1, 1) with a child turned 90 degrees about y gives (1, 1, 2), as the child's
// z axis now lies along the parent's x. The dot product keeps the sign of a mirrored axis.
Vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    const Mat4 m = localToWorld();
    const Quat r = rotation();
    // the world matrix's axes measured along the object's own rotated axes
    return Vec3(glm::dot(Vec3(m[0]), rightAxis(r)), glm::dot(Vec3(m[1]), upAxis(r)), glm::dot(Vec3(m[2]), forwardAxis(r)));
}

void Transform::setPosition(const Vec3& p) { localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p; }

void Transform::setRotation(const Quat& q) {
    // World rotation is parent times local, so the parent's inverse on the left leaves the local
    // part. Normalizing stops rounding errors from building up over repeated calls.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

// The 1 in the fourth component makes the translation count.
Vec3 Transform::transformPoint(const Vec3& p) const { return Vec3(localToWorld() * Vec4(p, 1)); }

Vec3 Transform::inverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocal() * Vec4(p, 1)); }

// Position and scale play no part, so the direction keeps its length.
Vec3 Transform::transformDirection(const Vec3& d) const { return rotation() * d; }

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // The test is true for the transform itself too. Without it a cycle could form, and the walks
    // up the parents would not end.
    if (parent && parent->isChildOf(*this)) {
        logError("Cannot parent an object under itself or its own descendant.", this);
        return;
    }
    Scene* scene = gameObject().scene();
    // The world pose depends on the parent chain, so it has to be read before parent_ changes.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();

    if (parent_) std::erase(parent_->children_, this);
    else if (scene) {
        scene->removeRoot(*this);
        // A parentless object is in either the roots or the templates; erasing from the list that
        // lacks it does nothing.
        std::erase(scene->templates_, &gameObject());
    }
    parent_ = parent;
    // Read before the subtree's flags change, since it also decides which top-level list a
    // parentless object joins.
    const bool wasTemplate = gameObject().isTemplate();
    if (parent) {
        parent->addChild(this);
        const bool nowTemplate = parent->gameObject().isTemplate();
        if (nowTemplate != wasTemplate) gameObject().forEachInSubtree([&](GameObject& go) { go.isTemplate_ = nowTemplate; });
    } else if (scene) {
        // a stored object stays stored at the top level
        if (wasTemplate) scene->templates_.push_back(&gameObject());
        else scene->roots_.push_back(this);
    }

    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        // Divides out the new parent's scale: a world scale of 6 under a parent of 2 becomes a
        // local 3. An axis the parent scales to 0 gets 0, which avoids dividing by zero.
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
        localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                           ps.z != 0 ? worldScale.z / ps.z : 0);
    }
    // Runs last, because lifecycle calls started by it may read the pose and the hierarchy.
    if (scene && scene->engine()) scene->engine()->refreshActiveState(gameObject());
}

void Transform::addChild(Transform* child) {
    // most parents have a few children: room for four at the first spares growing one by one
    if (children_.empty()) children_.reserve(4);
    children_.push_back(child);
}

Transform* Transform::find(std::string_view childName) const {
    for (Transform* c : children_)
        if (c->gameObject().name() == childName) return c;
    return nullptr;
}

// Without a parent the scene's roots are the siblings, so such a transform must belong to a scene.
// One found in neither list, such as a stored object, gives 0.
int Transform::siblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : gameObject().scene()->roots();
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void Transform::setSiblingIndex(int index) {
    auto& siblings = parent_ ? parent_->children_ : gameObject().scene()->roots_;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end()) return;
    siblings.erase(it);
    // The index counts positions after the removal: in A B C D, moving A to 2 gives B C A D.
    // Negative values become first place and too large ones last place.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::lookAt(const Vec3& worldPoint, const Vec3& worldUp) {
    const Vec3 dir = worldPoint - position();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (glm::length(dir) < 1e-8f) return;
    setRotation(lookRotation(dir, worldUp));
}

// The new turn is multiplied on the right, which makes it act about the object's own axes; on the
// left it would act about the parent's.
void Transform::rotate(const Vec3& eulerDegrees) { localRotation_ = glm::normalize(localRotation_ * euler(eulerDegrees)); }

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    const Quat q = angleAxis(degrees, axis);
    // Turns the offset from the pivot: 180 degrees about y through the origin takes (2, 0, 0) to
    // (-2, 0, 0). The rotation then gets the same turn on the left, as the axis is given in world
    // space.
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

// The list is a copy, so a caller may re-parent transforms while going through it.
std::vector<Transform*> Transform::allTransforms() {
    std::vector<Transform*> out;
    std::function<void(Transform*)> walk = [&](Transform* t) {
        out.push_back(t);
        for (Transform* c : t->children_) walk(c);
    };
    walk(this);
    return out;
}

void registerTransform(TypeRegistry& r) {
    r.add<Transform>("Transform")
        .property("position", &Transform::localPosition, &Transform::setLocalPosition)
        .property("rotation", &Transform::localRotation, &Transform::setLocalRotation)
        .property("scale", &Transform::localScale, &Transform::setLocalScale);
}

} // namespace ds
