#pragma once
// Where a hit test met a tracked plane: a world position, a rotation with its up axis vertical, and
// the plane's kind, normal and id. On the floor the rotation faces along the ray; on a wall it faces
// into the wall (its forward is minus the wall's normal). Handed to bound operations as
// `const HitTestResult*`; null means no result. The floor finder keeps the result alive until its
// next hit test, so receivers copy what they keep.
#include "platform/ar/TrackedPlane.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"
#include "platform/reflection/FieldType.h"

#include <string>

namespace ds {

class HitTestResult : public Object {
public:
    HitTestResult(const Vec3& position, const Quat& rotation) : position(position), rotation(rotation) {}
    HitTestResult(const Vec3& position, const Quat& rotation, const TrackedPlane& plane)
        : position(position), rotation(rotation), kind(plane.kind), normal(plane.normal), planeId(plane.id) {}
    const std::string& name() const override;

    Vec3 position;
    Quat rotation;
    PlaneKind kind = PlaneKind::Floor;
    Vec3 normal{0, 1, 0}; // the plane's, out of it into the room
    int planeId = 0;      // ArTracking::findPlane gives the whole plane
};

template <> struct FieldTraits<const HitTestResult*> {
    static FieldType type() { return {FieldKind::Object}; }
    static Value toValue(const HitTestResult* r) { return static_cast<Object*>(const_cast<HitTestResult*>(r)); }
    static std::string fromValue(const Value& v, const HitTestResult*& out) {
        out = nullptr;
        if (v.isNone()) return {};
        if (!v.is<Object*>()) return typeMismatch(type(), v);
        if (!v.as<Object*>()) return {};
        out = dynamic_cast<const HitTestResult*>(v.as<Object*>());
        return out ? std::string() : "expected a hit-test result";
    }
};

} // namespace ds
