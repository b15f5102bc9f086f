/*
 * Keeps a chosen size per door in chosen_, and falls back to the door's catalogue size where there
 * is no entry. Steps, resets and setSize change the entry of the series manager's current door;
 * without such a door they do nothing. The label is brought up to date in the late update, so the
 * changing methods need not touch it.
 */
#include "catalogue/DoorSizeChoice.h"

#include "catalogue/Product.h"
#include "catalogue/SeriesManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/WrapAround.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace ds {

Product* DoorSizeChoice::currentDoor() const {
    return seriesManager ? seriesManager->getCurrentProduct() : nullptr;
}

DoorSize DoorSizeChoice::sizeOf(const Product& door) const {
    const auto found = chosen_.find(&door);
    return found != chosen_.end() ? found->second : door.size();
}

// A null size choice is allowed and means the catalogue's size.
DoorSize orderedSize(const DoorSizeChoice* sizes, const Product& door) { return sizes ? sizes->sizeOf(door) : door.size(); }

DoorSize DoorSizeChoice::currentSize() const {
    const Product* door = currentDoor();
    return door ? sizeOf(*door) : DoorSize{};
}

// From width 880 a step of 1 gives 930, and the next wraps to 730. A width of 900 is not listed
// and counts as the first, so the same step gives 780.
void DoorSizeChoice::step(bool width, int by) {
    const Product* door = currentDoor();
    if (!door) return;
    DoorSize size = sizeOf(*door);
    const std::vector<int>& list = width ? commonDoorWidths() : commonDoorHeights();
    // Refers into the local copy, so the new value reaches the door only when the whole size, with
    // the other dimension unchanged, is stored below.
    int& value = width ? size.width : size.height;
    const auto at = std::find(list.begin(), list.end(), value);
    // a size off the list steps from the first, as every choice list does
    const int index = at != list.end() ? int(at - list.begin()) : 0;
    if (const int* next = wrapAround(list, index, by)) value = *next;
    chosen_[door] = size;
}

void DoorSizeChoice::nextWidth() { step(true, 1); }
void DoorSizeChoice::previousWidth() { step(true, -1); }
void DoorSizeChoice::nextHeight() { step(false, 1); }
void DoorSizeChoice::previousHeight() { step(false, -1); }

void DoorSizeChoice::resetSize() {
    if (const Product* door = currentDoor()) chosen_.erase(door);
}

void DoorSizeChoice::setSize(const DoorSize& size) {
    const Product* door = currentDoor();
    if (!door) return;
    // Tested before the common sizes, so a catalogue size outside those lists is accepted too.
    // Erasing the entry lets the door follow its catalogue size again.
    if (size == door->size()) {
        chosen_.erase(door);
    } else if (isCommonDoorSize(size)) {
        chosen_[door] = size;
    } else {
        // The size kept may be an earlier choice, not necessarily the catalogue's.
        logWarning(door->gameObject().name() + " has no size " + doorSizeText(size) + "; it keeps " + doorSizeText(sizeOf(*door)), this);
    }
}

DoorSizeChoice* DoorSizeChoice::getInstance() {
    Engine* engine = Engine::currentOrNull();
    return engine ? engine->scene().findFirstComponent<DoorSizeChoice>() : nullptr;
}

void DoorSizeChoice::onLateUpdate() {
    if (!sizeLabel) return;
    const Product* door = currentDoor();
    // No value stands for no current door, which empties the label.
    const std::optional<DoorSize> size = door ? std::optional(sizeOf(*door)) : std::nullopt;
    // formatting the numbers outweighs the rest of the frame's logic: the text is made for a new size only
    if (!labelMade_ || size != labelSize_) {
        labelText_ = size ? doorSizeText(*size) : std::string();
        labelSize_ = size;
        labelMade_ = true;
    }
    // Compares with the label itself, so a text changed elsewhere is put back at the next late
    // update and an equal one is not assigned again.
    if (sizeLabel->text != labelText_) sizeLabel->text = labelText_;
}

void registerDoorSizeChoice(TypeRegistry& r) {
    r.add<DoorSizeChoice>("DoorSizeChoice")
        .field("seriesManager", &DoorSizeChoice::seriesManager, Required)
        .field("sizeLabel", &DoorSizeChoice::sizeLabel)
        .operation("nextWidth", &DoorSizeChoice::nextWidth)
        .operation("previousWidth", &DoorSizeChoice::previousWidth)
        .operation("nextHeight", &DoorSizeChoice::nextHeight)
        .operation("previousHeight", &DoorSizeChoice::previousHeight)
        .operation("resetSize", &DoorSizeChoice::resetSize);
}

} // namespace ds
