#pragma once
// Sets the height of the door list's scroll content for the featured series.
#include "platform/ui/ScrollContentSizer.h"

namespace ds {

class TypeRegistry;

class DeurScrollViewManager : public ScrollContentSizer {
public:
    void morrowGekozen();
    void lindenGekozen();
    void quillGekozen();
    void sorrelGekozen();
    void halyardGekozen();
    void kestrelGekozen();
    void emberGekozen();
    void pewterGekozen();
};

void registerDeurScrollViewManager(TypeRegistry& registry);

} // namespace ds
