#pragma once
// Position, rotation and scale of a scene object relative to its parent; the world pose is derived.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace ds {

class TypeRegistry;

class Transform : public Component {
public:
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p) { localPosition_ = p; }
    void setLocalRotation(const Quat& q) { localRotation_ = glm::normalize(q); }
    void setLocalScale(const Vec3& s) { localScale_ = s; }
    Vec3 localEulerAngles() const { return ds::eulerAngles(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { localRotation_ = euler(degrees); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const; // world scale ignoring shear
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return ds::eulerAngles(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(euler(degrees)); }

    Vec3 right() const { return rightAxis(rotation()); }
    Vec3 up() const { return upAxis(rotation()); }
    Vec3 forward() const { return forwardAxis(rotation()); }

    Mat4 localMatrix() const { return trs(localPosition_, localRotation_, localScale_); }
    Mat4 localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 transformPoint(const Vec3& p) const;
    Vec3 inverseTransformPoint(const Vec3& p) const;
    Vec3 transformDirection(const Vec3& d) const; // rotation only

    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world pose; otherwise the local pose is kept as it is.
    // Moving into a different active state runs the lifecycle calls inside the call.
    void setParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Transform* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    Transform* find(std::string_view name) const; // direct child by name, first match
    int siblingIndex() const;
    void setSiblingIndex(int index);
    bool isChildOf(const Transform& ancestor) const; // true for itself too
    Transform* root();

    void lookAt(const Vec3& worldPoint, const Vec3& worldUp = Vec3(0, 1, 0));
    void rotate(const Vec3& eulerDegrees); // about the object's own axes
    void rotateAround(const Vec3& point, const Vec3& axis, float degrees);

    // Every transform of the subtree, inactive ones included, this one first, depth first.
    std::vector<Transform*> allTransforms();

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;

    void addChild(Transform* child); // last in order

    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

// A transform's children as they were when made, for walks whose calls may re-parent them. Most
// objects have a few children, kept here without an allocation.
class ChildrenSnapshot {
public:
    explicit ChildrenSnapshot(const Transform& parent) : size_(parent.childCount()) {
        const std::vector<Transform*>& children = parent.children();
        if (size_ <= kInline) std::copy(children.begin(), children.end(), inline_.begin());
        else heap_ = children;
    }
    Transform* const* begin() const { return size_ <= kInline ? inline_.data() : heap_.data(); }
    Transform* const* end() const { return begin() + size_; }

private:
    static constexpr size_t kInline = 8;
    size_t size_;
    std::array<Transform*, kInline> inline_;
    std::vector<Transform*> heap_;
};

// The local pose as scene files write it: "position", "rotation", "scale".
void registerTransform(TypeRegistry& r);

} // namespace ds
