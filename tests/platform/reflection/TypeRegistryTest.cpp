/*
 * Tests a registry that describes component types by name, so that fields can be set and
 * operations called with loosely typed values. The first group registers its component types in
 * the global registry, then sets, rejects, reads back and invokes through the TypeInfo found
 * there. Failures come back as a message and success as an empty string, so the tests compare the
 * full text. The last group builds registries of its own to check names, repeated registration and
 * base lookup, where errors are thrown as std::logic_error instead.
 */
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace ds {

enum class Hinge { Left, Right };
// The position in the list is the enumerator's value: "Right" stands at 1, so it sets
// Hinge::Right, and reading that field gives the integer 1. If the enum is reordered, this list
// has to follow.
template <> struct EnumNames<Hinge> {
    static std::vector<std::string> names() { return {"Left", "Right"}; }
};

namespace {

struct Swatch : Asset {
    static constexpr const char* kAssetType = "Swatch";
    const char* assetType() const override { return kAssetType; }
};
// Gives the swatch field an asset of a kind it must refuse.
struct Other : Asset {
    static constexpr const char* kAssetType = "Other";
    const char* assetType() const override { return kAssetType; }
};

class Target : public Component {
public:
    // Each call is recorded with its argument, so a test sees both the order and the converted
    // value.
    std::vector<std::string> calls;
    void ping() { calls.push_back("ping"); }
    void take(int n) { calls.push_back("take " + std::to_string(n)); }
};

class Everything : public Component {
public:
    bool flag = false;
    int count = 0;
    unsigned size = 0;
    float weight = 0;
    std::string title;
    Hinge hinge = Hinge::Left;
    Vec2 offset{0, 0};
    Vec3 position{0, 0, 0};
    Color tint;
    Quat turn{1, 0, 0, 0};
    Ref<GameObject> object;
    Ref<Transform> anchor;
    Ref<Target> target;
    std::vector<Ref<GameObject>> items;
    std::vector<float> widths;
    std::shared_ptr<Swatch> swatch;
    Binding onClick;

    float scale() const { return scale_; }
    // Doubling makes the setter visible: setting 3 through the property must give 6, where a write
    // straight to scale_ would leave 3.
    void setScale(float s) { scale_ = s * 2; }

private:
    float scale_ = 1;
};

void registerTestTypes() {
    TypeRegistry& r = TypeRegistry::global();
    r.add<Target>("Target").operation("ping", &Target::ping).operation("take", &Target::take);
    // FieldsKeepDeclarationOrder expects the names in the order of these calls, with the property
    // last, so a new field goes into both lists.
    r.add<Everything>("Everything")
        .field("flag", &Everything::flag)
        .field("count", &Everything::count)
        .field("size", &Everything::size)
        .field("weight", &Everything::weight)
        .field("title", &Everything::title)
        .field("hinge", &Everything::hinge)
        .field("offset", &Everything::offset)
        .field("position", &Everything::position)
        .field("tint", &Everything::tint)
        .field("turn", &Everything::turn)
        .field("object", &Everything::object)
        .field("anchor", &Everything::anchor)
        .field("target", &Everything::target)
        .field("items", &Everything::items)
        .field("widths", &Everything::widths)
        .field("swatch", &Everything::swatch)
        .field("onClick", &Everything::onClick)
        .property("scale", &Everything::scale, &Everything::setScale);
}

class Reflection : public ::testing::Test {
protected:
    // Members are initialised from top to bottom, so registration has to stand first: info
    // dereferences what find returns, and find gives null for a type that is not registered. The
    // comma expression turns a void call into an initialiser.
    bool registered = (registerTestTypes(), true);
    Engine engine;
    const TypeInfo& info = *TypeRegistry::global().find("Everything");
    // This object carries no Target while the other one does, so references and messages can be
    // tried both with and without a matching component.
    GameObject* go = engine.scene().createObject("Go");
    Everything* e = go->addComponent<Everything>();
    GameObject* other = engine.scene().createObject("Other");
    Target* target = other->addComponent<Target>();
};

TEST_F(Reflection, FieldsKeepDeclarationOrder) {
    std::vector<std::string> names;
    for (const FieldInfo* f : info.allFields()) names.push_back(f->name);
    EXPECT_EQ(names, (std::vector<std::string>{"flag", "count", "size", "weight", "title", "hinge", "offset",
                                               "position", "tint", "turn", "object", "anchor", "target", "items",
                                               "widths", "swatch", "onClick", "scale"}));
}

TEST_F(Reflection, SetsEveryFieldKind) {
    auto swatch = std::make_shared<Swatch>();
    // The values are looser than the fields: a double for a float, a name for an enum, a list for
    // a vector. A binding is a list as well, holding the target, the operation's name and then the
    // argument, here take with 4.
    const std::pair<const char*, Value> values[] = {
        {"flag", true},
        {"count", -3},
        {"size", 7},
        {"weight", 2.5},
        {"title", "Morrow"},
        {"hinge", "Right"},
        {"offset", Vec2(1, 2)},
        {"position", Vec3(1, 2, 3)},
        {"tint", Color{0.5f, 0.25f, 0, 1}},
        {"turn", euler({0, 90, 0})},
        {"object", static_cast<Object*>(other)},
        {"anchor", static_cast<Object*>(other)}, // an object stands for its transform
        {"target", static_cast<Object*>(other)}, // and for its component of the field's type
        {"items", Value::List{Value(static_cast<Object*>(go)), Value(static_cast<Object*>(other))}},
        {"widths", Value::List{Value(0.5), Value(2)}},
        {"swatch", std::static_pointer_cast<Asset>(swatch)},
        {"onClick", Value::List{Value(static_cast<Object*>(target)), Value("take"), Value(4)}},
        {"scale", 3.0},
    };
    for (const auto& [field, value] : values) EXPECT_EQ(info.setField(*e, field, value), "") << field;

    EXPECT_TRUE(e->flag);
    EXPECT_EQ(e->count, -3);
    EXPECT_EQ(e->size, 7u);
    EXPECT_FLOAT_EQ(e->weight, 2.5f);
    EXPECT_EQ(e->title, "Morrow");
    EXPECT_EQ(e->hinge, Hinge::Right);
    EXPECT_EQ(e->offset, Vec2(1, 2));
    EXPECT_EQ(e->position, Vec3(1, 2, 3));
    EXPECT_EQ(e->tint, (Color{0.5f, 0.25f, 0, 1}));
    // Compared by angle with a small tolerance, since q and -q are the same rotation and rounding
    // may shift the components.
    EXPECT_LT(angleBetween(e->turn, euler({0, 90, 0})), 1e-3f);
    EXPECT_EQ(e->object.get(), other);
    EXPECT_EQ(e->anchor.get(), &other->transform());
    EXPECT_EQ(e->target.get(), target);
    ASSERT_EQ(e->items.size(), 2u);
    EXPECT_EQ(e->items[1].get(), other);
    EXPECT_EQ(e->widths, (std::vector<float>{0.5f, 2.0f}));
    EXPECT_EQ(e->swatch, swatch);
    EXPECT_EQ(e->onClick.target.get(), target);
    EXPECT_EQ(e->onClick.operation, "take");
    EXPECT_FLOAT_EQ(e->scale(), 6.0f) << "a property goes through its setter";

    // reading back gives values that set the same state again
    EXPECT_EQ(info.findField("hinge")->get(*e), Value(1));
    EXPECT_EQ(info.findField("title")->get(*e), Value("Morrow"));
}

TEST_F(Reflection, RejectsUnknownNamesAndWrongTypesClearly) {
    struct Case {
        const char* field;
        Value value;
        std::string error;
    };
    // Nothing is converted silently: 1 is not a bool, 1.5 is not cut down to an integer and -1
    // does not wrap to a large unsigned number. An integer does pass as a number, which is why the
    // widths row fails at element 1, the "x", and not at element 0.
    const Case cases[] = {
        {"colour", 1, "Everything has no field 'colour'"},
        {"flag", 1, "Everything.flag: expected a bool, got an integer"},
        {"count", 1.5, "Everything.count: expected an integer, got a number"},
        {"size", -1, "Everything.size: expected an unsigned integer, got -1"},
        {"title", 3, "Everything.title: expected a string, got an integer"},
        {"hinge", "Up", "Everything.hinge: unknown name 'Up' for one of Left, Right"},
        {"hinge", 5, "Everything.hinge: value 5 is out of range for one of Left, Right"},
        {"position", Vec2(1, 2), "Everything.position: expected a 3D vector, got a 2D vector"},
        {"target", static_cast<Object*>(go), "Everything.target: object 'Go' has no component of the referenced type"},
        {"widths", Value::List{Value(1), Value("x")}, "Everything.widths: element 1: expected a number, got a string"},
        {"swatch", std::static_pointer_cast<Asset>(std::make_shared<Other>()),
         "Everything.swatch: expected an asset of kind Swatch"},
    };
    for (const Case& c : cases) EXPECT_EQ(info.setField(*e, c.field, c.value), c.error) << c.field;
    EXPECT_EQ(e->title, "") << "a rejected value changes nothing";
    EXPECT_EQ(e->hinge, Hinge::Left);
}

TEST_F(Reflection, InvokesOperationsByName) {
    const TypeInfo& t = *TypeRegistry::global().find("Target");
    EXPECT_EQ(t.invoke(*target, "ping"), "");
    EXPECT_EQ(t.invoke(*target, "take", 9), "");
    EXPECT_EQ(t.invoke(*target, "take", "nine"), "Target.take: expected an integer, got a string");
    EXPECT_EQ(t.invoke(*target, "pong"), "Target has no operation 'pong'");
    // Only the two accepted calls ran; the wrong argument was refused before take was entered.
    EXPECT_EQ(target->calls, (std::vector<std::string>{"ping", "take 9"}));
}

TEST_F(Reflection, SendMessageReachesEveryReceiverAndReportsAMissingOne) {
    other->addComponent<Target>();
    EXPECT_TRUE(other->sendMessage("take", 2));
    EXPECT_EQ(target->calls, (std::vector<std::string>{"take 2"}));
    // Two Target components and nothing more: the object's transform is not counted here.
    EXPECT_EQ(other->components().size(), 2u);
    EXPECT_FALSE(go->sendMessage("ping"));
    LogCapture log;
    // The last argument asks for the error to be logged. Without it, as in the call before, a
    // message that nobody takes just returns false.
    EXPECT_FALSE(go->sendMessage("ping", {}, true));
    EXPECT_TRUE(log.contains("E doorsight: [Go] SendMessage ping has no receiver!"));
}

class Door : public Component {
public:
    int width = 0;
};
class Frame : public Component {};
class SlidingDoor : public Door {};

// The message a registration throws, empty when it does not.
template <class Register> std::string registrationError(Register&& registerIt) {
    // Only std::logic_error and types derived from it are caught, so an unrelated exception still
    // fails the test and is not mistaken for a refusal.
    try {
        registerIt();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return {};
}

TEST(TypeRegistryNames, ANameTakenByAnotherTypeIsRefused) {
    // A registry of its own keeps these names out of the global one that the other tests share.
    TypeRegistry r;
    r.add<Door>("Door").field("width", &Door::width);
    EXPECT_EQ(registrationError([&] { r.add<Frame>("Door"); }),
              "TypeRegistry: 'Door' is registered for another type already; give one of them another name");
    EXPECT_EQ(r.find("Door")->type, std::type_index(typeid(Door))) << "the name keeps its type";
    // The width field is still there, so the refused call did not reset the entry.
    EXPECT_EQ(r.find("Door")->fields.size(), 1u);
    EXPECT_EQ(r.find(typeid(Frame)), nullptr);
}

TEST(TypeRegistryNames, RegisteringATypeAgainDescribesItAfreshUnderItsNewName) {
    TypeRegistry r;
    r.add<Door>("Door").field("width", &Door::width);
    r.add<SlidingDoor>("SlidingDoor").base<Door>();
    // The pointer is kept across the repeated registration below. The entry has to be reused in
    // place, because SlidingDoor points to it as its base.
    const TypeInfo* door = r.find("Door");

    // No field call follows, so the description ends up empty: width does not carry over from the
    // first registration.
    r.add<Door>("Deur");
    EXPECT_EQ(r.find("Door"), nullptr) << "the old name is free";
    EXPECT_EQ(r.find("Deur"), door);
    EXPECT_EQ(r.find(typeid(Door)), door);
    EXPECT_TRUE(door->fields.empty());
    EXPECT_EQ(r.find("SlidingDoor")->base, door) << "a derived type keeps its base";

    r.add<Frame>("Door");
    EXPECT_EQ(r.find("Door")->type, std::type_index(typeid(Frame)));
    // Deur, SlidingDoor and the Door that now means Frame; the renamed type leaves no second entry
    // behind.
    EXPECT_EQ(r.all().size(), 3u);
}

TEST(TypeRegistryNames, ABaseIsLookedUpInTheSameRegistry) {
    // The global registry does know Transform, so the error below shows that only own was
    // searched.
    ASSERT_NE(TypeRegistry::global().find(typeid(Transform)), nullptr);
    TypeRegistry own;
    EXPECT_EQ(registrationError([&] { own.add<RectTransform>("RectTransform").base<Transform>(); }),
              "TypeRegistry: the base of RectTransform is not registered; register it before RectTransform");

    own.add<Transform>("Transform");
    // The failed attempt above does not stand in the way: RectTransform can be added again once
    // its base is there.
    own.add<RectTransform>("RectTransform").base<Transform>();
    EXPECT_EQ(own.find("RectTransform")->base, own.find("Transform"));
    EXPECT_NE(own.find("Transform"), TypeRegistry::global().find("Transform"));
}

} // namespace
} // namespace ds
