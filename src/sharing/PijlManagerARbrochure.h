#pragma once
// Shows the back arrow of the AR brochure view while that view is active in the scene.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace ds {

class TypeRegistry;

class PijlManagerARbrochure : public Component {
public:
    Ref<GameObject> brochureAR;
    Ref<GameObject> terugPijlARBrochure; // the back arrow

    void click();
};

void registerPijlManagerARbrochure(TypeRegistry& registry);

} // namespace ds
