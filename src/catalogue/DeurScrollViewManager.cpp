/*
 * Gives the door list's scroll content a fixed height per featured series. Each handler looks up
 * its own name in kDoorListHeights while compiling and passes the result to setContentHeight, so
 * nothing is searched or measured when it runs.
 */
#include "catalogue/DeurScrollViewManager.h"

#include "catalogue/DoorListHeights.h"
#include "platform/reflection/TypeRegistry.h"

namespace ds {
namespace {

// Read while compiling: a handler the table lacks stops the build.
consteval float heightOf(std::string_view handler) { return doorListHeight(handler).value(); }

} // namespace

// The string is the table key and must be this handler's own name: "morrowGekozen" finds 1724.5.
// The build stops for an unknown key only; the name of another handler compiles and sets that
// series' height.
void DeurScrollViewManager::morrowGekozen() { setContentHeight(heightOf("morrowGekozen")); }
void DeurScrollViewManager::lindenGekozen() { setContentHeight(heightOf("lindenGekozen")); }
void DeurScrollViewManager::quillGekozen() { setContentHeight(heightOf("quillGekozen")); }
void DeurScrollViewManager::sorrelGekozen() { setContentHeight(heightOf("sorrelGekozen")); }
void DeurScrollViewManager::halyardGekozen() { setContentHeight(heightOf("halyardGekozen")); }
void DeurScrollViewManager::kestrelGekozen() { setContentHeight(heightOf("kestrelGekozen")); }
void DeurScrollViewManager::emberGekozen() { setContentHeight(heightOf("emberGekozen")); }
void DeurScrollViewManager::pewterGekozen() { setContentHeight(heightOf("pewterGekozen")); }

// Operation names are given as text, apart from the table keys, so renaming a handler means
// changing the method, its key and its entry here together.
void registerDeurScrollViewManager(TypeRegistry& r) {
    r.add<DeurScrollViewManager>("DeurScrollViewManager")
        .base<ScrollContentSizer>()
        .operation("morrowGekozen", &DeurScrollViewManager::morrowGekozen)
        .operation("lindenGekozen", &DeurScrollViewManager::lindenGekozen)
        .operation("quillGekozen", &DeurScrollViewManager::quillGekozen)
        .operation("sorrelGekozen", &DeurScrollViewManager::sorrelGekozen)
        .operation("halyardGekozen", &DeurScrollViewManager::halyardGekozen)
        .operation("kestrelGekozen", &DeurScrollViewManager::kestrelGekozen)
        .operation("emberGekozen", &DeurScrollViewManager::emberGekozen)
        .operation("pewterGekozen", &DeurScrollViewManager::pewterGekozen);
}

} // namespace ds
