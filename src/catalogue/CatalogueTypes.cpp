/*
 * Hands one registry to a row of register functions, so that a type's name, fields and operations
 * stay described beside its class. A component added to the catalogue needs its own call here, or
 * this function leaves it out of the registry.
 */
#include "catalogue/CatalogueTypes.h"

#include "catalogue/BeslagPositioner.h"
#include "catalogue/DeurScrollViewManager.h"
#include "catalogue/DoorItemChoice.h"
#include "catalogue/DoorSizeChoice.h"
#include "catalogue/EventManager.h"
#include "catalogue/Product.h"
#include "catalogue/ProductInfo.h"
#include "catalogue/ProductName.h"
#include "catalogue/Serie.h"
#include "catalogue/SerieName.h"
#include "catalogue/SeriesChoice.h"
#include "catalogue/SeriesManager.h"

namespace ds {

void registerCatalogueTypes(TypeRegistry& r) {
    registerEventManager(r);
    registerSeriesManager(r);
    registerSerie(r);
    registerProduct(r);
    registerBeslagPositioner(r);
    registerDoorItemChoice(r);
    registerProductInfo(r);
    registerProductName(r);
    registerSerieName(r);
    registerSeriesChoice(r);
    registerDeurScrollViewManager(r);
    registerDoorSizeChoice(r);
}

} // namespace ds
