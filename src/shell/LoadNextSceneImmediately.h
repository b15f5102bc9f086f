#pragma once
// Loads the named scene before its first frame, for start scenes that have nothing to copy.
#include "platform/core/Component.h"

#include <string>

namespace ds {

class TypeRegistry;

class LoadNextSceneImmediately : public Component {
public:
    std::string loadSceneName;

protected:
    void onStart() override;
};

void registerLoadNextSceneImmediately(TypeRegistry& registry);

} // namespace ds
