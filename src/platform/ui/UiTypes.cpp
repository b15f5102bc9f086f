#include "platform/ui/UiTypes.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace ds {

void registerUiTypes(TypeRegistry& r) {
    registerCanvas(r);
    registerGraphic(r);
    registerImage(r);
    registerLabel(r);
    registerButton(r);
    registerScrollView(r);
}

} // namespace ds
