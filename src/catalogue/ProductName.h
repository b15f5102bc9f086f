#pragma once
// A text label that shows the current door's display name while it is enabled.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ds {

class SeriesManager;
class TypeRegistry;

class ProductName : public Component {
public:
    Ref<SeriesManager> seriesManager;
    bool replaceUnderscores = false; // kept for scene data; the display-name rules always apply

    ProductName();

private:
    void updateProductName(); // keeps the text while there is no current series or door
};

void registerProductName(TypeRegistry& registry);

} // namespace ds
