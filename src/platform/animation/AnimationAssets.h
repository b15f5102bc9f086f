#pragma once
// Loader of "AnimatorController" assets: JSON files under assets/ (see AnimatorController.h).
namespace ds {
class AssetLibrary;
void addAnimationLoaders(AssetLibrary& library);
} // namespace ds
