#pragma once
// On an option panel: shows the hinge or the pivot choice, whichever the current series allows,
// each time the panel is enabled.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ds {

class SeriesManager;
class Transform;
class TypeRegistry;

class hingeOrPivot : public Component {
public:
    Ref<SeriesManager> seriesManager;
    Ref<Transform> hingeChoice;
    Ref<Transform> pivotChoice;

protected:
    // A series that allows both or neither is logged and changes nothing.
    void onEnable() override;

private:
    void show(Ref<Transform> hingeOrPivot::*shown, Ref<Transform> hingeOrPivot::*hidden);
};

void registerHingeOrPivot(TypeRegistry& registry);

} // namespace ds
