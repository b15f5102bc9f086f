/*
 * Checks the type registry from two sides. The Reflection tests use the components registered in
 * the global registry to set and read fields, call operations and send messages by name; a refused
 * call is reported as text, with an empty string for success. The TypeRegistryNames tests build
 * registries of their own and check names, repeated registration and base types, where a mistake
 * is thrown as a std::logic_error. Keeping those registries local leaves the global one as the
 * other tests expect it.
 */
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/RectTransform.h"
#include "support/TestComponents.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace ds {

namespace {

using test::Mood;
using test::Probe;
using test::Swatch;
using test::Target;

// An asset of a kind that does not fit the swatch field, used to provoke the error for a wrong
// asset kind.
struct Other : Asset {
    static constexpr const char* kAssetType = "Other";
    const char* assetType() const override { return kAssetType; }
};

// The members do the setup in their initialisers, so their order matters: the types are registered
// before info is looked up, and the engine exists before objects are made in its scene.
class Reflection : public ::testing::Test {
protected:
    // The comma operator runs the registration and then yields true, which lets a call that is
    // needed for its effect stand as a member initialiser ahead of info.
    bool registered = (test::registerTestComponents(TypeRegistry::global()), true);
    Engine engine;
    const TypeInfo& info = *TypeRegistry::global().find("Probe");
    GameObject* go = engine.scene().createObject("Go");
    // Probe sits on go and Target on other, so go is an object that has no Target. The rejection
    // and message tests depend on that.
    Probe* e = go->addComponent<Probe>();
    GameObject* other = engine.scene().createObject("Other");
    Target* target = other->addComponent<Target>();
};

TEST_F(Reflection, FieldsKeepDeclarationOrder) {
    std::vector<std::string> names;
    for (const FieldInfo* f : info.allFields()) names.push_back(f->name);
    // The order is compared as well as the names, so a field added to Probe or moved within its
    // registration has to be changed here too.
    EXPECT_EQ(names, (std::vector<std::string>{"flag", "count", "size", "weight", "label", "mood", "v2", "v3",
                                               "color", "turn", "object", "anchor", "target", "swatch", "names",
                                               "objects", "widths", "onClick", "scale"}));
}

TEST_F(Reflection, SetsEveryFieldKind) {
    auto swatch = std::make_shared<Swatch>();
    // Values are given in a loose form and converted to the field's type: 2.5 becomes a float,
    // "Busy" an enum value, and a list a vector of its element type. For object references the
    // conversion may also pick the transform or a component of the object that is passed.
    const std::pair<const char*, Value> values[] = {
        {"flag", true},
        {"count", -3},
        {"size", 7},
        {"weight", 2.5},
        {"label", "Morrow"},
        {"mood", "Busy"},
        {"v2", Vec2(1, 2)},
        {"v3", Vec3(1, 2, 3)},
        {"color", Color{0.5f, 0.25f, 0, 1}},
        {"turn", euler({0, 90, 0})},
        {"object", static_cast<Object*>(other)},
        {"anchor", static_cast<Object*>(other)}, // an object stands for its transform
        {"target", static_cast<Object*>(other)}, // and for its component of the field's type
        {"swatch", std::static_pointer_cast<Asset>(swatch)},
        {"names", Value::List{Value("left"), Value("right")}},
        {"objects", Value::List{Value(static_cast<Object*>(go)), Value(static_cast<Object*>(other))}},
        {"widths", Value::List{Value(0.5), Value(2)}},
        // the binding wrapped in a Value: clang reads List{List{...}} as a copy of the inner list
        {"onClick", Value::List{Value(Value::List{Value(static_cast<Object*>(target)), Value("setCount"), Value(4)})}},
        {"scale", 3.0},
    };
    // The empty string means that the value was accepted; otherwise the comparison prints the
    // error text along with the field's name.
    for (const auto& [field, value] : values) EXPECT_EQ(info.setField(*e, field, value), "") << field;

    EXPECT_TRUE(e->flag);
    EXPECT_EQ(e->count, -3);
    EXPECT_EQ(e->size, 7u);
    EXPECT_FLOAT_EQ(e->weight, 2.5f);
    EXPECT_EQ(e->label, "Morrow");
    EXPECT_EQ(e->mood, Mood::Busy);
    EXPECT_EQ(e->v2, Vec2(1, 2));
    EXPECT_EQ(e->v3, Vec3(1, 2, 3));
    EXPECT_EQ(e->color, (Color{0.5f, 0.25f, 0, 1}));
    EXPECT_LT(angleBetween(e->turn, euler({0, 90, 0})), 1e-3f);
    EXPECT_EQ(e->object.get(), other);
    EXPECT_EQ(e->anchor.get(), &other->transform());
    EXPECT_EQ(e->target.get(), target);
    EXPECT_EQ(e->swatch, swatch);
    EXPECT_EQ(e->names, (std::vector<std::string>{"left", "right"}));
    ASSERT_EQ(e->objects.size(), 2u);
    EXPECT_EQ(e->objects[1].get(), other);
    EXPECT_EQ(e->widths, (std::vector<float>{0.5f, 2.0f}));
    // The outer list holds the bindings and the inner one describes a single binding as target,
    // operation and argument. One inner list therefore gives a size of 1.
    ASSERT_EQ(e->onClick.size(), 1u);
    EXPECT_EQ(e->onClick[0].target.get(), target);
    EXPECT_EQ(e->onClick[0].operation, "setCount");
    // The value set was 3 and the value read is 6, which a plain store into a member could not
    // give.
    EXPECT_FLOAT_EQ(e->scale(), 6.0f) << "a property goes through its setter";

    // reading back gives values that set the same state again
    EXPECT_EQ(info.findField("mood")->get(*e), Value(1));
    EXPECT_EQ(info.findField("label")->get(*e), Value("Morrow"));
}

TEST_F(Reflection, RejectsUnknownNamesAndWrongTypesClearly) {
    struct Case {
        const char* field;
        Value value;
        std::string error;
    };
    // An error starts with the type and field, then says what was expected and what came instead.
    // Conversions are strict: 1 is no bool, 1.5 no integer, and -1 does not wrap around to a large
    // unsigned number. In a list the failing element is named by its index from 0, so "x" is
    // element 1.
    const Case cases[] = {
        {"colour", 1, "Probe has no field 'colour'"},
        {"flag", 1, "Probe.flag: expected a bool, got an integer"},
        {"count", 1.5, "Probe.count: expected an integer, got a number"},
        {"size", -1, "Probe.size: expected an unsigned integer, got -1"},
        {"label", 3, "Probe.label: expected a string, got an integer"},
        {"mood", "Sleepy", "Probe.mood: unknown name 'Sleepy' for one of Calm, Busy"},
        {"mood", 5, "Probe.mood: value 5 is out of range for one of Calm, Busy"},
        {"v3", Vec2(1, 2), "Probe.v3: expected a 3D vector, got a 2D vector"},
        {"target", static_cast<Object*>(go), "Probe.target: object 'Go' has no component of the referenced type"},
        {"widths", Value::List{Value(1), Value("x")}, "Probe.widths: element 1: expected a number, got a string"},
        {"swatch", std::static_pointer_cast<Asset>(std::make_shared<Other>()),
         "Probe.swatch: expected an asset of kind Swatch"},
    };
    for (const Case& c : cases) EXPECT_EQ(info.setField(*e, c.field, c.value), c.error) << c.field;
    // Both fields had values refused above, so still having their defaults shows that a failed
    // conversion did not write to them.
    EXPECT_EQ(e->label, "") << "a rejected value changes nothing";
    EXPECT_EQ(e->mood, Mood::Calm);
}

TEST_F(Reflection, InvokesOperationsByName) {
    const TypeInfo& t = *TypeRegistry::global().find("Target");
    // ping brings hits to 1 and setCount then sets it to 9. The refused calls come last, so a call
    // that got through despite its error would change the 9.
    EXPECT_EQ(t.invoke(*target, "ping"), "");
    EXPECT_EQ(target->hits, 1);
    EXPECT_EQ(t.invoke(*target, "setCount", 9), "");
    EXPECT_EQ(t.invoke(*target, "setCount", "nine"), "Target.setCount: expected an integer, got a string");
    EXPECT_EQ(t.invoke(*target, "pong"), "Target has no operation 'pong'");
    EXPECT_EQ(target->hits, 9) << "the refused calls did nothing";
}

TEST_F(Reflection, SendMessageReachesEveryReceiverAndReportsAMissingOne) {
    // A second component of the same type on the same object: the message must reach both and not
    // stop at the first.
    Target* second = other->addComponent<Target>();
    EXPECT_TRUE(other->sendMessage("setCount", 2));
    EXPECT_EQ(target->hits, 2);
    EXPECT_EQ(second->hits, 2);
    // Without the third argument a missing receiver shows in the return value. Passing true, as
    // below, also logs it, with the object's name in front.
    EXPECT_FALSE(go->sendMessage("ping"));
    LogCapture log;
    EXPECT_FALSE(go->sendMessage("ping", {}, true));
    EXPECT_TRUE(log.contains("E doorsight: [Go] SendMessage ping has no receiver!"));
}

// Door, Frame and SlidingDoor are bare types for the registry tests; they are never attached to an
// object.
class Door : public Component {
public:
    int width = 0;
};
class Frame : public Component {};
class SlidingDoor : public Door {};

// The message a registration throws, empty when it does not.
template <class Register> std::string registrationError(Register&& registerIt) {
    try {
        registerIt();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return {};
}

TEST(TypeRegistryNames, ANameTakenByAnotherTypeIsRefused) {
    TypeRegistry r;
    r.add<Door>("Door").field("width", &Door::width);
    EXPECT_EQ(registrationError([&] { r.add<Frame>("Door"); }),
              "TypeRegistry: 'Door' is registered for another type already; give one of them another name");
    // The refused call must leave no trace: the name still leads to Door with its one field, and
    // Frame is not found by type either.
    EXPECT_EQ(r.find("Door")->type, std::type_index(typeid(Door))) << "the name keeps its type";
    EXPECT_EQ(r.find("Door")->fields.size(), 1u);
    EXPECT_EQ(r.find(typeid(Frame)), nullptr);
}

TEST(TypeRegistryNames, RegisteringATypeAgainDescribesItAfreshUnderItsNewName) {
    TypeRegistry r;
    r.add<Door>("Door").field("width", &Door::width);
    r.add<SlidingDoor>("SlidingDoor").base<Door>();
    // Kept to compare addresses. Registering Door again has to reuse this same TypeInfo, because
    // SlidingDoor's base points to it; a new one would leave that pointer behind.
    const TypeInfo* door = r.find("Door");

    r.add<Door>("Deur");
    EXPECT_EQ(r.find("Door"), nullptr) << "the old name is free";
    EXPECT_EQ(r.find("Deur"), door);
    EXPECT_EQ(r.find(typeid(Door)), door);
    // The second registration lists no fields, and the width from the first is not carried over.
    EXPECT_TRUE(door->fields.empty());
    EXPECT_EQ(r.find("SlidingDoor")->base, door) << "a derived type keeps its base";

    r.add<Frame>("Door");
    EXPECT_EQ(r.find("Door")->type, std::type_index(typeid(Frame)));
    // Deur, SlidingDoor and the new Door, which is now Frame. Renaming added no entry of its own.
    EXPECT_EQ(r.all().size(), 3u);
}

TEST(TypeRegistryNames, ABaseIsLookedUpInTheSameRegistry) {
    // Makes the next check meaningful: the global registry does know Transform, so the error from
    // the local one shows that it does not look there.
    ASSERT_NE(TypeRegistry::global().find(typeid(Transform)), nullptr);
    TypeRegistry own;
    EXPECT_EQ(registrationError([&] { own.add<RectTransform>("RectTransform").base<Transform>(); }),
              "TypeRegistry: the base of RectTransform is not registered; register it before RectTransform");

    own.add<Transform>("Transform");
    // The same call that failed above succeeds once the base is registered, so the failed attempt
    // does not block the name or the type.
    own.add<RectTransform>("RectTransform").base<Transform>();
    EXPECT_EQ(own.find("RectTransform")->base, own.find("Transform"));
    EXPECT_NE(own.find("Transform"), TypeRegistry::global().find("Transform"));
}

} // namespace
} // namespace ds
