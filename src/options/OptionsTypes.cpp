/*
 * Passes one registry through the register functions of the options components, so that a single
 * call adds them all.
 */
#include "options/OptionsTypes.h"

#include "options/Beslag.h"
#include "options/BeslagItemChoice.h"
#include "options/BeslagManager.h"
#include "options/BeslagScrollViewManager.h"
#include "options/DoorColor.h"
#include "options/FinishChoice.h"
#include "options/FinishChoiceManager.h"
#include "options/SchuifSysteem.h"
#include "options/OpeningMark.h"
#include "options/SlidingDoorBranch.h"
#include "options/SystemMark.h"
#include "options/colorManager.h"
#include "options/enableAllColors.h"
#include "options/fitContent.h"
#include "options/hingeOrPivot.h"
#include "options/optieKeuzeManager.h"
#include "options/schuifsysteemManager.h"

namespace ds {

// Nothing is described here: fields and operations are named inside the called functions, as
// registerOpeningMark shows. A new options component needs its header included above and its call
// added here, or this function will not register it.
void registerOptionsTypes(TypeRegistry& r) {
    registerOptieKeuzeManager(r);
    registerSchuifsysteemManager(r);
    registerSchuifSysteem(r);
    registerHingeOrPivot(r);
    registerBeslagManager(r);
    registerBeslag(r);
    registerBeslagItemChoice(r);
    registerFinishChoice(r);
    registerFinishChoiceManager(r);
    registerBeslagScrollViewManager(r);
    registerColorManager(r);
    registerDoorColor(r);
    registerEnableAllColors(r);
    registerFitContent(r);
    registerSlidingDoorBranch(r);
    registerOpeningMark(r);
    registerSystemMark(r);
}

} // namespace ds
