/*
 * Requests the scene named in its registered field from the start hook; the name is passed on
 * without a check here.
 */
#include "shell/LoadNextSceneImmediately.h"

#include "platform/reflection/TypeRegistry.h"
#include "platform/scene/SceneManager.h"

namespace ds {

void LoadNextSceneImmediately::onStart() { SceneManager::loadScene(loadSceneName); }

void registerLoadNextSceneImmediately(TypeRegistry& r) {
    r.add<LoadNextSceneImmediately>("LoadNextSceneImmediately")
        .field("loadSceneName", &LoadNextSceneImmediately::loadSceneName);
}

} // namespace ds
