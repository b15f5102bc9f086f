#include "options/OptionsTypes.h"

#include "options/SchuifSysteem.h"
#include "options/hingeOrPivot.h"
#include "options/optieKeuzeManager.h"
#include "options/schuifsysteemManager.h"

namespace ds {

void registerOptionsTypes(TypeRegistry& r) {
    registerOptieKeuzeManager(r);
    registerSchuifsysteemManager(r);
    registerSchuifSysteem(r);
    registerHingeOrPivot(r);
}

} // namespace ds
