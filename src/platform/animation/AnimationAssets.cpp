/*
 * Adds the loader that turns a reference into an AnimatorController: the text is read first, then
 * parsed, and a failure of either gives a null asset.
 */
#include "platform/animation/AnimationAssets.h"

#include "platform/animation/AnimatorController.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/assets/AssetText.h"

namespace ds {

void addAnimationLoaders(AssetLibrary& library) {
    // library is captured by reference, so it has to outlive the loader it stores.
    library.addLoader(AnimatorController::kAssetType,
                      [&library](const std::string& reference, std::string& error) -> std::shared_ptr<Asset> {
                          std::string text;
                          if (!readAssetText(library, "ANIMATOR", reference, text, error)) return nullptr;
                          auto controller = parseAnimatorController(text, error);
                          if (!controller) error = atReference(error, reference);
                          return controller;
                      });
}

} // namespace ds
