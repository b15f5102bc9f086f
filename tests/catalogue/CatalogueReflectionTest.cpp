/*
 * Pins what the type registry reports about the catalogue's components: the field names with their
 * order, and the values of a newly made component. Both tests walk a table and look types up by
 * their registered names through the test helpers, so no component header is needed here. The
 * checks use EXPECT, so a failing row is reported and the rows after it still run.
 */
#include "support/Reflection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ds {
namespace {

using Names = std::vector<std::string>;

// Scene files name these fields; their order is the declaration order that dumps and editors show.
TEST(CatalogueReflection, SceneFieldsInDeclarationOrder) {
    // `type` is the name given at registration, not a C++ type, so a renamed registration fails
    // its row even when the class is unchanged.
    struct Case {
        std::string type;
        Names fields;
    };
    // Whole lists are compared, so a field that is added, dropped, renamed or moved fails its row.
    // When a component's registration changes, its row changes with it. The empty list for
    // EventManager is a check too: it must expose no fields.
    const std::vector<Case> cases = {
        {"SeriesManager",
         {"initialSerie", "doorChoiceItemTemplate", "doorChoiceRenderItemTemplate", "doorChoicesContainer", "itemHeight",
          "itemWidth", "numItemsHorizontal", "LSARCamera", "LSARMenu", "productKeuze", "kiesSerie", "kiesDeur",
          "productInfo", "draaiBeslagPositioner"}},
        {"Serie",
         {"seriesName", "description", "seriesManager", "kleurKeuzeMogelijk", "afgelaktRAL9010", "grondlakRAL9010", "url",
          "products", "isSlidingDoorCompatible", "isHingeDoorCompatible", "showStileWidths", "isPivotingDoorCompatible",
          "defaultBeslag"}},
        {"Product",
         {"series", "isSlidingDoorCompatible", "isPivotingDoorCompatible", "doorItemChoice", "description", "price",
          "thumbnail", "url", "isVesper2", "rodWidth", "verticalStileWidth", "horizontalStileWidth", "width", "height"}},
        {"BeslagPositioner",
         {"seriesManager", "vesperSerie", "vesperUltraSerie", "vesperBeslagPostion", "vesperUltraBeslagPostion",
          "otherSerieBeslagPosition"}},
        {"DoorItemChoice",
         {"seriesManager", "exampleRendererParent", "door", "LSARCamera", "LSARMenu", "productKeuze", "kiesDeur",
          "productInfoLabel"}},
        {"ProductInfo",
         {"productPicture", "nameText", "descriptionText", "hingeIcon", "slideIcon", "pivotIcon", "stileDescription", "priceText", "beslagManager"}},
        {"ProductName", {"seriesManager", "replaceUnderscores"}},
        {"SerieName", {"seriesManager", "prefix", "upperCase"}},
        {"SeriesChoice",
         {"seriesManager", "LSARCamera", "LSARMenu", "productKeuze", "kiesSerie", "kiesDeur", "productInfo", "ARCamera",
          "ARManager", "ProductObject"}},
        {"DeurScrollViewManager", {"scrollViewContent"}},
        {"EventManager", {}},
        {"ARManager",
         {"LSARPlacingDoorChild", "LSARConfirmedDoorChild", "ARDoorChild", "doorObject", "LSARDoorPositionObject",
          "buttonBar", "LSARMenuGUI", "ARMenuGUI", "bevestigKnop", "trackerParent", "trackerGroundPlane", "fallbackLSAR",
          "LSARParent", "trackerCamera", "trackerCameraLSAR", "dragCollider", "trackerObject", "groundplane",
          "planefinder", "doorAnimator", "configuratorDoorChild", "objectSelectHandler", "photoDoorway", "photoMenuGUI"}},
    };
    for (const Case& c : cases) EXPECT_EQ(test::registeredFieldNames(c.type), c.fields) << c.type;
}

// Looks at a selection of fields rather than the full set; each row is one type, one field and the
// value expected before any scene data is applied.
TEST(CatalogueReflection, DefaultsOfANewComponent) {
    struct Case {
        std::string type;
        std::string field;
        Value value;
    };
    // The literals differ in kind, as the fields do: 422.0 is a floating number, 2 a whole one,
    // false a flag and "" a text. Product's url is the one text here that does not start empty.
    const std::vector<Case> cases = {
        {"SeriesManager", "itemHeight", 422.0},  {"SeriesManager", "itemWidth", 561.0},
        {"SeriesManager", "numItemsHorizontal", 2}, {"SeriesManager", "initialSerie", ""},
        {"Product", "url", "http://"},           {"Product", "rodWidth", 0},
        {"Serie", "afgelaktRAL9010", false},     {"SerieName", "upperCase", false},
    };
    // The message joins type and field, as in "Product.rodWidth", because several rows share a
    // type.
    for (const Case& c : cases) EXPECT_EQ(test::newComponentValue(c.type, c.field), c.value) << c.type << "." << c.field;
}

} // namespace
} // namespace ds
