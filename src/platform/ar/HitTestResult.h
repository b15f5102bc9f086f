#pragma once
// Where a hit test met the floor: a world position and a rotation lying on the floor (its up axis
// vertical). Handed to bound operations as `const HitTestResult*`; null means no result. The floor
// finder keeps the result alive until its next hit test, so receivers copy what they keep.
#include "platform/core/Object.h"
#include "platform/math/Math.h"
#include "platform/reflection/FieldType.h"

#include <string>

namespace ds {

class HitTestResult : public Object {
public:
    HitTestResult(const Vec3& position, const Quat& rotation) : position(position), rotation(rotation) {}
    const std::string& name() const override;

    Vec3 position;
    Quat rotation;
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
