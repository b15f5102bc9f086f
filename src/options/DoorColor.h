#pragma once
// One colour swatch. Each time it is shown it decides by the current series whether it stays, at
// its own place or, as the default colour, alone at the top; picking it repaints the door and
// moves the configuration on.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace ds {

class ARManager;
class Image;
class LSARController;
class SeriesManager;
class TypeRegistry;
class colorManager;
class fitContent;
class optieKeuzeManager;

class DoorColor : public Component {
public:
    Color color;             // the paint colour
    Ref<Image> sampleImage;  // tinted with color when the swatch is created
    Ref<LSARController> lsarController;
    Ref<ds::colorManager> colorManager;
    Ref<ds::optieKeuzeManager> optieKeuzeManager;
    Ref<ARManager> aRManager;
    Ref<SeriesManager> seriesManager;
    bool isDefaultColor = false; // the one swatch shown for series without a colour choice
    float topPosition = -322.5f; // local y of the default swatch when it is shown alone
    Ref<ds::fitContent> fitContent; // the list whose height is refitted

    // Repaints, then opens the sliding-system list when the sliding option is chosen, otherwise
    // closes the option panels and re-enters the current placement mode.
    void selectColor();

protected:
    void onCreate() override;
    void onEnable() override;

private:
    // runtime state
    Vec3 startPosition{0}; // the swatch's own local position, taken when it is created

    bool colourChoicePossible() const; // false without a current series
};

void registerDoorColor(TypeRegistry& registry);

} // namespace ds
