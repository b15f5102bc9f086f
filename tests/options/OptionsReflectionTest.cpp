/*
 * Pins down what reflection exposes for the option components: the field names in order, the
 * values a new component starts with, and the finish names with their numbers. Types and fields
 * are looked up by name, so no scene or engine is needed. A change to the declared fields, the
 * listed defaults or the finishes has to be repeated here.
 */
#include "support/Reflection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ds {
namespace {

using Names = std::vector<std::string>;

// Scene files name these fields; their order is the declaration order that dumps and editors show.
TEST(OptionsReflection, SceneFieldsInDeclarationOrder) {
    struct Case {
        std::string type;
        Names fields;
    };
    // The whole list is compared, order included, so adding, moving or renaming a field fails its
    // entry. The empty list for fitContent states that it has no registered fields.
    const std::vector<Case> cases = {
        {"optieKeuzeManager",
         {"draairichtingObject", "schuifSystemenObject", "schuifSystemenAll", "schuifSystemenVesper",
          "draaiRichtingTransform", "draaiRichtingScrollContent", "schuifSystemenScrollContent", "arManager",
          "schuifSysteemManager", "seriesManager", "slidingDoorChoises"}},
        {"schuifsysteemManager", {"Rune", "Sable", "Tarn", "Wren", "Yarrow", "Cobalt"}},
        {"SchuifSysteem", {"isVesperCompatible", "isRVS"}},
        {"hingeOrPivot", {"seriesManager", "hingeChoice", "pivotChoice"}},
        {"Beslag",
         {"beslagName", "beslagManager", "reported", "beslagitemMirrored", "beslagitemMirrorTransform", "thumbnail",
          "guiSize", "materiaalAfwerking", "beslagItemChoice", "description", "price", "isSlidingDoorCompatible",
          "isRotatingDoorCompatible", "isVesperCompatible", "isVesper2Compatible", "isGreep"}},
        {"BeslagManager",
         {"initialBeslag", "beslagChoiceItemTemplate", "beslagCloiceRenderItemTemplate", "slidingBeslagChoiceItemTemplate",
          "beslagChoicesContainer", "slidingBeslagChoicesContainer", "optieKeuzeMngr", "_schuifsysteemManager",
          "draaiBeslagPositioner", "schuifBeslagPositioner", "vesperSerie", "vesper2Serie", "itemHeight",
          "slidingItemHeight", "itemWidth", "numItemsHorizontal"}},
        {"BeslagItemChoice", {"beslagManager", "exampleRendererParent", "beslag"}},
        {"FinishChoice", {"finishMaterial"}},
        {"FinishChoiceManager", {"beslagManager"}},
        {"BeslagScrollViewManager", {"scrollViewContent"}},
        {"colorManager", {"activeColor", "basePaintMaterial", "doorPaintMaterial", "affectedMaterials", "seriesManager"}},
        {"DoorColor",
         {"color", "sampleImage", "lsarController", "colorManager", "optieKeuzeManager", "aRManager", "seriesManager",
          "isDefaultColor", "topPosition", "fitContent"}},
        {"enableAllColors", {"kleuren"}},
        {"fitContent", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(test::registeredFieldNames(c.type), c.fields) << c.type;
}

TEST(OptionsReflection, DefaultsOfANewComponent) {
    struct Case {
        std::string type;
        std::string field;
        Value value;
    };
    // The finish is compared as a number: 0 is matChroom, the first name in the enumeration.
    const std::vector<Case> cases = {
        {"Beslag", "guiSize", 1.0},
        {"Beslag", "materiaalAfwerking", 0},
        {"Beslag", "isRotatingDoorCompatible", true},
        {"Beslag", "isSlidingDoorCompatible", false},
        {"Beslag", "reported", false},
        {"BeslagManager", "itemHeight", 422.0},
        {"BeslagManager", "slidingItemHeight", 422.0},
        {"BeslagManager", "itemWidth", 561.0},
        {"BeslagManager", "numItemsHorizontal", 1},
        {"DoorColor", "topPosition", -322.5},
        {"DoorColor", "isDefaultColor", false},
    };
    for (const Case& c : cases) {
        const TypeInfo* info = TypeRegistry::global().find(c.type);
        // Stops at an unknown type, since info is dereferenced next.
        ASSERT_NE(info, nullptr) << c.type;
        // The component belongs to no object or scene, so the values are those from construction
        // alone.
        const auto component = info->create();
        EXPECT_EQ(info->findField(c.field)->get(*component), c.value) << c.type << "." << c.field;
    }
}

// Scene files name the finishes; their numbers are the enumeration's values.
TEST(OptionsReflection, FinishesByNameInTheirOrder) {
    const TypeInfo* info = TypeRegistry::global().find("Beslag");
    const FieldInfo* finish = info->findField("materiaalAfwerking");
    // Position gives the number: counting from 0, roestVastStaal is 12 and oldSilver, the last of
    // 14, is 13. Inserting a name earlier in the list shifts the later ones.
    const Names expected = {"matChroom", "inox",     "antiqueBrons", "chroom", "oldYellow", "matNikkel",      "messing",
                            "brons",     "bruno",    "matZwart",     "nero",   "ijzer",     "roestVastStaal", "oldSilver"};
    EXPECT_EQ(finish->type.enumNames, expected);
    const auto item = info->create();
    // set() answers with an empty string on success and a message otherwise; the name given here
    // is read back as its number, 12.
    EXPECT_EQ(finish->set(*item, Value("roestVastStaal")), "");
    EXPECT_EQ(finish->get(*item), Value(12));
    EXPECT_NE(finish->set(*item, Value("rvs")), "");
    // With 14 names the highest number is 13, so 14 is the first one refused; a finish added at
    // the end would make it valid.
    EXPECT_NE(finish->set(*item, Value(14)), "") << "out of range";
}

} // namespace
} // namespace ds
