/*
 * Checks that a field can be named from its member pointer, and that an unset reference is logged
 * with its object, type and field instead of being used. The fixture registers two component types
 * in the global registry and collects log lines, which the tests compare as whole strings.
 */
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ds {
namespace {

class Holder : public Component {
public:
    Ref<GameObject> panel;
    Ref<Transform> anchor;
    // Left out of the registration on purpose: its name is looked up and must come back as "?".
    int unregistered = 0;
};

// A derived type finds the names its base registered.
class Special : public Holder {
public:
    Ref<GameObject> extra;
};

class FieldCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        TypeRegistry& r = TypeRegistry::global();
        // Holder goes first because Special names it as its base, and a base has to be registered
        // already.
        r.add<Holder>("Holder").field("panel", &Holder::panel, Required).field("anchor", &Holder::anchor);
        r.add<Special>("Special").base<Holder>().field("extra", &Special::extra);
        sink = addLogSink([this](const LogEntry& e) { lines.push_back(e.line()); });
    }
    // The sink's lambda holds this and writes to lines, so it must be gone before the fixture is
    // destroyed.
    void TearDown() override { removeLogSink(sink); }

    Engine engine;
    std::vector<std::string> lines;
    int sink = 0;
};

TEST_F(FieldCheckTest, NamesComeFromTheRegistration) {
    Special* s = engine.scene().createObject("s")->addComponent<Special>();
    EXPECT_EQ(fieldName(*s, &Special::extra), "extra");
    EXPECT_EQ(fieldName(*s, &Holder::panel), "panel") << "a base's field, looked up from the derived type";
    // The prefix is the type of the object, Special, and not Holder, which declares the field.
    EXPECT_EQ(qualifiedFieldName(*s, &Holder::anchor), "Special.anchor");
    EXPECT_EQ(fieldName(*s, &Holder::unregistered), "?");

    const TypeInfo* holder = TypeRegistry::global().find("Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->findField("panel")->required);
    EXPECT_FALSE(holder->findField("anchor")->required);
}

TEST_F(FieldCheckTest, AnUnsetReferenceIsReportedWithTypeAndFieldAndTheStepSkipped) {
    Holder* h = engine.scene().createObject("Panel owner")->addComponent<Holder>();
    EXPECT_FALSE(requireSet(*h, &Holder::panel));
    EXPECT_EQ(lines, (std::vector<std::string>{"E doorsight: [Panel owner] Holder.panel is not set"}));

    lines.clear();
    // Unlike panel, anchor is not marked Required, yet trying to switch it while unset is still
    // reported.
    setActiveRef(*h, &Holder::anchor, false);
    EXPECT_EQ(lines, (std::vector<std::string>{"E doorsight: [Panel owner] Holder.anchor is not set"}));

    GameObject* panel = engine.scene().createObject("panel");
    GameObject* anchor = engine.scene().createObject("anchor");
    h->panel = panel;
    h->anchor = &anchor->transform();
    // Drops the earlier messages, so that the empty check below covers just the calls made with
    // both references set.
    lines.clear();
    EXPECT_TRUE(requireSet(*h, &Holder::panel));
    setActiveRef(*h, &Holder::panel, false);
    setActiveRef(*h, &Holder::anchor, false); // a transform reference switches its object
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(anchor->activeSelf());
}

} // namespace
} // namespace ds
