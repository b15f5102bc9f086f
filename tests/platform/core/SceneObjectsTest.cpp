/*
 * Checks the scene graph: copying object trees, switching parts of them on and off, changing
 * parents, turning transforms, and searching for objects and components. Linked is the test
 * component. It holds references of several kinds, which the copy test follows, and writes its
 * create, enable and disable calls to g_calls for the life-cycle tests. The fixture registers the
 * type before it builds the engine and clears the call list before each test.
 */
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/reflection/TypeRegistry.h"

#include <gtest/gtest.h>

namespace ds {
namespace {

// Shared by every Linked in this file and emptied between checks with take().
std::vector<std::string> g_calls;

// Covers the kinds of reference a copy has to handle: to an object, to a transform, to another
// component, and a list of objects.
class Linked : public Component {
public:
    std::string label;
    Ref<GameObject> object;
    Ref<Transform> anchor;
    Ref<Linked> partner;
    std::vector<Ref<GameObject>> members;

protected:
    void onCreate() override { g_calls.push_back(label + ".create"); }
    void onEnable() override { g_calls.push_back(label + ".enable"); }
    void onDisable() override { g_calls.push_back(label + ".disable"); }
};

// Registers the type under the name that getComponent("Linked") looks up, with each field that the
// copy test expects to find filled in the copy.
void registerLinked() {
    TypeRegistry::global()
        .add<Linked>("Linked")
        .field("label", &Linked::label)
        .field("object", &Linked::object)
        .field("anchor", &Linked::anchor)
        .field("partner", &Linked::partner)
        .field("members", &Linked::members);
}

// Compares each axis with a tolerance of 1e-4, as rotations leave small rounding errors in float
// positions and directions.
void expectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class SceneObjects : public ::testing::Test {
protected:
    // The comma expression runs the registration as part of initialising this member. Being
    // declared first, it happens before the engine is built. It runs again for every test, so
    // registering the same type repeatedly has to work.
    bool registered = (registerLinked(), true);
    Engine engine;
    Scene& scene = engine.scene();
    void SetUp() override { g_calls.clear(); }

    // The label is set after the component is added. On an active object, create and enable have
    // then already been recorded with an empty label, so tests that compare calls drop those with
    // take() first. On a template or an inactive object nothing has run yet, and the label is in
    // place in time.
    Linked* link(GameObject* go, std::string label) {
        auto* l = go->addComponent<Linked>();
        l->label = std::move(label);
        return l;
    }
    std::vector<std::string> take() { return std::exchange(g_calls, {}); }
    using Calls = std::vector<std::string>;
};

TEST_F(SceneObjects, CopyRemapsReferencesInsideTheTreeAndKeepsOthers) {
    GameObject* outside = scene.createObject("Outside");
    GameObject* door = scene.createObject("Door");
    GameObject* handle = scene.createObject("Handle", &door->transform());
    Linked* a = link(door, "door");
    Linked* b = link(handle, "handle");
    a->object = handle;
    a->anchor = &handle->transform();
    a->partner = b;
    // One member inside the copied tree and one outside it, so the list shows both treatments side
    // by side.
    a->members = {handle, outside};
    b->object = outside;
    b->partner = a;

    GameObject* copy = instantiate(*door);
    // Stops the test here if the child was not copied, because the next line dereferences the
    // result.
    ASSERT_NE(copy->transform().find("Handle"), nullptr);
    GameObject* copiedHandle = &copy->transform().find("Handle")->gameObject();
    auto* ca = copy->getComponent<Linked>();
    auto* cb = copiedHandle->getComponent<Linked>();
    EXPECT_EQ(ca->label, "door") << "field values are copied";
    EXPECT_EQ(ca->object.get(), copiedHandle);
    EXPECT_EQ(ca->anchor.get(), &copiedHandle->transform());
    EXPECT_EQ(ca->partner.get(), cb);
    EXPECT_EQ(cb->partner.get(), ca);
    EXPECT_EQ(cb->object.get(), outside) << "a reference out of the tree is kept";
    ASSERT_EQ(ca->members.size(), 2u);
    EXPECT_EQ(ca->members[0].get(), copiedHandle) << "references in lists are redirected too";
    EXPECT_EQ(ca->members[1].get(), outside);
    EXPECT_EQ(a->partner.get(), b) << "the original is untouched";
}

// Each row gives the calls expected during the copy itself and those expected once the new parent
// is switched on. In the second row both lists are empty: the copy takes over the original's
// cleared flag, so an active parent does not wake it. In the third the copy's own flag is set, and
// its calls are merely put off until the parent becomes active.
TEST_F(SceneObjects, CopyLifecycleTable) {
    struct Case {
        const char* name;
        bool originalActive;
        bool parentActive;
        Calls onCopy;
        Calls onParentActivated;
    };
    const Case cases[] = {
        {"active copy", true, true, {"p.create", "p.enable", "c.create", "c.enable"}, {}},
        {"inactive copy", false, true, {}, {}},
        {"under an inactive parent", true, false, {}, {"p.create", "p.enable", "c.create", "c.enable"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* original = scene.createTemplate("Tile");
        GameObject* child = scene.createObject("Label", &original->transform());
        // The tree belongs to a template, so adding the components records nothing, and the labels
        // are set before any copy runs.
        link(original, "p");
        link(child, "c");
        original->setActive(c.originalActive);
        GameObject* holder = scene.createObject("Holder");
        holder->setActive(c.parentActive);
        take();
        GameObject* copy = instantiate(*original, &holder->transform());
        EXPECT_EQ(take(), c.onCopy);
        EXPECT_EQ(copy->transform().parent(), &holder->transform());
        // Changes nothing in the first two rows, where the holder is active already.
        holder->setActive(true);
        EXPECT_EQ(take(), c.onParentActivated);
        EXPECT_EQ(original->activeInScene(), false) << "a template never runs";
    }
}

TEST_F(SceneObjects, DeactivationDisablesChildrenAfterParents) {
    GameObject* parent = scene.createObject("P");
    GameObject* child = scene.createObject("C", &parent->transform());
    link(parent, "p");
    link(child, "c");
    // Drops the create and enable calls, which were recorded without a label.
    take();
    parent->setActive(false);
    EXPECT_EQ(take(), (Calls{"p.disable", "c.disable"}));
    child->setActive(false);
    parent->setActive(true);
    EXPECT_EQ(take(), (Calls{"p.enable"})) << "the child's own flag keeps it off";
}

TEST_F(SceneObjects, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    GameObject* parent = scene.createObject("Parent");
    parent->transform().setLocalPosition({1, 0, 0});
    parent->transform().setLocalEulerAngles({0, 90, 0});
    parent->transform().setLocalScale({2, 2, 2});
    GameObject* kept = scene.createObject("Kept");
    kept->transform().setLocalPosition({0, 0, 1});
    // Keeping the world pose means working out a new local one. Under a parent scaled by 2, the
    // local scale has to become 0.5 for the world scale to stay 1.
    kept->transform().setParent(&parent->transform(), true);
    expectNear(kept->transform().position(), {0, 0, 1});
    expectNear(kept->transform().lossyScale(), {1, 1, 1});

    GameObject* reset = scene.createObject("Reset");
    reset->transform().setLocalPosition({0, 0, 1});
    reset->transform().setParent(&parent->transform(), false);
    expectNear(reset->transform().localPosition(), {0, 0, 1});
    expectNear(reset->transform().position(), {3, 0, 0}); // scaled 2, turned to +x, moved by 1
    expectNear(reset->transform().lossyScale(), {2, 2, 2});
    EXPECT_EQ(parent->transform().find("Reset"), &reset->transform());
    EXPECT_EQ(parent->transform().find("Nobody"), nullptr);
    // Kept was attached first and has index 0.
    EXPECT_EQ(reset->transform().siblingIndex(), 1);
}

TEST_F(SceneObjects, LookAtAndRotate) {
    Transform& t = scene.createObject("Camera")->transform();
    t.setPosition({0, 1, -5});
    t.lookAt({0, 1, 0});
    // The target differs from the position only in z, by +5, so forward is +z.
    expectNear(t.forward(), {0, 0, 1});
    t.lookAt({5, 1, -5});
    expectNear(t.forward(), {1, 0, 0});
    expectNear(t.up(), {0, 1, 0});
    t.rotate({0, 90, 0});
    // A quarter turn about y takes +x to -z, just as it takes +z to +x.
    expectNear(t.forward(), {0, 0, -1});
    t.rotate({90, 0, 0}); // about its own x axis: pitches its forward down
    expectNear(t.forward(), {0, -1, 0});
}

TEST_F(SceneObjects, LookUpsRespectActivityAndOrder) {
    GameObject* root = scene.createObject("Root");
    GameObject* first = scene.createObject("First", &root->transform());
    GameObject* deep = scene.createObject("Deep", &first->transform());
    GameObject* second = scene.createObject("Second", &root->transform());
    Linked* inDeep = link(deep, "deep");
    Linked* inSecond = link(second, "second");
    // Also hides Deep, whose own flag stays set.
    first->setActive(false);

    EXPECT_EQ(root->getComponentInChildren<Linked>(), inSecond) << "inactive subtrees are skipped";
    // Deep comes before Second, though it lies one level lower, because its parent First is the
    // earlier child of Root.
    EXPECT_EQ(root->getComponentInChildren<Linked>(true), inDeep) << "depth first in child order";
    EXPECT_EQ(root->getComponentsInChildren<Linked>(true), (std::vector<Linked*>{inDeep, inSecond}));
    EXPECT_EQ(scene.findFirstComponent<Linked>(), inSecond);
    // The search upwards begins with the object itself and finds the component even though Deep is
    // inactive here.
    EXPECT_EQ(deep->getComponentInParent<Linked>(), inDeep);
    // Root, First, Deep and Second.
    EXPECT_EQ(root->transform().allTransforms().size(), 4u) << "inactive ones included";
    // A search by name looks at the object's own components, not at those of its children.
    EXPECT_EQ(root->getComponent("Linked"), nullptr);
    EXPECT_EQ(second->getComponent("Linked"), inSecond);

    root->setLayerRecursively(5);
    EXPECT_EQ(deep->layer(), 5);
    second->setLayer(40);
    // Too high a layer is limited to 31. It is neither refused nor wrapped round, which would give
    // 40 - 32 = 8.
    EXPECT_EQ(second->layer(), 31);
}

TEST_F(SceneObjects, TemplatesAreNotFoundBySceneSearches) {
    GameObject* stored = scene.createTemplate("Stored");
    link(stored, "t");
    EXPECT_EQ(scene.findObject("Stored"), nullptr);
    EXPECT_EQ(scene.findFirstComponent<Linked>(), nullptr);
    EXPECT_EQ(scene.findTemplate("Stored"), stored);
    // Adding a component to a template does not create or enable it.
    EXPECT_TRUE(take().empty());
}

} // namespace
} // namespace ds
