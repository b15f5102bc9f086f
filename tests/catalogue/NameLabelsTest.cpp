/*
 * Checks that the SerieName and ProductName views keep the Label on their own object in step with
 * the current series and door. The fixture declares two series with one door each, and label()
 * must add its view before c.load() is called. The tests then switch series and doors and read the
 * labels back, touching the views themselves just to disable, enable or configure them. The last
 * test needs no scene and calls serieLabelText directly with a Culture.
 */
#include "CatalogueScene.h"
#include "catalogue/ProductName.h"
#include "catalogue/SerieName.h"
#include "catalogue/DisplayNames.h"
#include "platform/services/Culture.h"

#include <gtest/gtest.h>

namespace ds {
namespace {

using test::CatalogueScene;

class NameLabelsTest : public ::testing::Test {
protected:
    Engine engine;
    LogCapture log;
    CatalogueScene c;
    Serie* a = c.addSerie("Ember_caf\u00e9", "ember");
    Serie* b = c.addSerie("Pewter");
    Product* a1 = c.addDoor(a, "VTP3_FacetBlank");
    Product* b1 = c.addDoor(b, "Plain_2");

    template <class T> std::pair<T*, Label*> label(const std::string& name) {
        GameObject* go = c.scene.createObject(name, &c.canvas->transform(), test::rect());
        Label* text = go->addComponent<Label>();
        // Marks a label its view has not written to yet, so a test can tell "nothing was current"
        // from a text that was set.
        text->text = "initial";
        T* view = go->addComponent<T>();
        view->seriesManager = c.manager;
        return {view, text};
    }
};

TEST_F(NameLabelsTest, LabelsFollowTheCurrentSerieAndDoor) {
    auto [serieName, serieText] = label<SerieName>("SerieLabel");
    auto [productName, productText] = label<ProductName>("ProductLabel");
    c.load(engine); // no initial series: enabled before anything is current
    EXPECT_EQ(serieText->text, "initial");
    EXPECT_EQ(productText->text, "initial");
    engine.step();

    c.manager->activateSerie(a);
    EXPECT_EQ(serieText->text, "Ember_caf\u00e9") << "the object name, without the door name rules";
    EXPECT_EQ(productText->text, "VTP 3 Facet Blank") << "the door that stands is the current one";

    // With b1 off before Pewter is shown, the switch brings no new current door. The product label
    // therefore keeps its old text until activateProduct(b1).
    b1->gameObject().setActive(false);
    c.manager->activateSerie(b);
    EXPECT_EQ(serieText->text, "Pewter");
    EXPECT_EQ(productText->text, "VTP 3 Facet Blank") << "a series that shows no door has none current";

    b->activateProduct(b1);
    EXPECT_EQ(productText->text, "Plain 2");
}

TEST_F(NameLabelsTest, ADisabledLabelIsNotCalledAndRefreshesWhenEnabledAgain) {
    auto [serieName, serieText] = label<SerieName>("SerieLabel");
    auto [productName, productText] = label<ProductName>("ProductLabel");
    c.manager->initialSerie = "Pewter";
    c.load(engine);
    engine.step();
    b->activateProduct(b1);

    // One view is disabled as a component, the other through its inactive object. The switch to a
    // and a1 falls while both are off, so enabling them has to fetch the names by itself.
    serieName->setEnabled(false);
    productName->gameObject().setActive(false);
    c.manager->activateSerie(a);
    a->activateProduct(a1);
    EXPECT_EQ(serieText->text, "Pewter");
    EXPECT_EQ(productText->text, "Plain 2");

    serieName->setEnabled(true);
    productName->gameObject().setActive(true);
    EXPECT_EQ(serieText->text, "Ember_caf\u00e9");
    EXPECT_EQ(productText->text, "VTP 3 Facet Blank");
}

TEST_F(NameLabelsTest, SerieLabelPrefixAndUpperCase) {
    struct Case {
        std::string prefix;
        bool upperCase;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"", false, "Ember_caf\u00e9"},
        {"Serie ", false, "Serie Ember_caf\u00e9"},
        {"Serie: ", true, "Serie: EMBER_CAF\u00c9"},
        {"", true, "EMBER_CAF\u00c9"},
    };
    auto [serieName, serieText] = label<SerieName>("SerieLabel");
    c.manager->initialSerie = "Ember_caf\u00e9";
    c.load(engine);
    engine.step();
    for (const Case& k : cases) {
        serieName->prefix = k.prefix;
        serieName->upperCase = k.upperCase;
        // The series stays the same throughout the loop, so this off-and-on is what makes the
        // label use the new prefix and upperCase.
        serieName->setEnabled(false);
        serieName->setEnabled(true);
        EXPECT_EQ(serieText->text, k.shown) << "'" << k.prefix << "' " << k.upperCase;
    }
}

TEST(SerieLabelText, UpperCasesWithTheCulturesRules) {
    const Culture dutch("nl_NL");
    EXPECT_EQ(serieLabelText("", "stra\u00dfe", true, dutch), "STRASSE") << "full case mapping, not per byte";
    EXPECT_EQ(serieLabelText("Serie ", "\u00e9\u00e9n", true, dutch), "Serie \u00c9\u00c9N");
    EXPECT_EQ(serieLabelText("x", "\u00e9\u00e9n", false, dutch), "x\u00e9\u00e9n");
}

} // namespace
} // namespace ds
