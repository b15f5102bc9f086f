#include "platform/ui/UiTypes.h"

#include "platform/assets/AssetLibrary.h"
#include "platform/image/Texture.h"
#include "platform/ui/Button.h"
#include "platform/font/Font.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ChoiceMark.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollContentSizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SlideIn.h"

namespace ds {

void registerUiTypes(TypeRegistry& r) {
    registerCanvas(r);
    registerGraphic(r);
    registerImage(r);
    registerLabel(r);
    registerButton(r);
    registerScrollView(r);
    registerScrollContentSizer(r);
    registerChoiceMark(r);
    registerSlideIn(r);
    registerImageLoaders(AssetLibrary::global());
    registerFontLoader(AssetLibrary::global());
}

} // namespace ds
