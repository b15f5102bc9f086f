/*
 * Builds the share sheet as UI objects on a 1080 by 1920 canvas in the current scene. element
 * places a rectangle, text and button add to it, and showShareSheet puts the parts together, fills
 * in the content and connects the buttons. Their listeners run long after the function has
 * returned, so they hold copies of the texts and actions and Refs to the objects they change.
 * shareSheetPresenter wraps it all in a callback for shares.
 */
#include "host/ShareSheetOverlay.h"

#include "platform/assets/AssetLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/image/Sprite.h"
#include "platform/image/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SlideIn.h"

#include <filesystem>
#include <memory>

namespace ds {
namespace {

constexpr int kSheetOrder = 1000; // above every canvas of the app
// the app's theme, as its scenes set it
const Color kInk{0.110f, 0.137f, 0.161f, 1};     // #1C2329
const Color kAccent{0.710f, 0.341f, 0.231f, 1};  // #B5573B, the main action
const Color kQuiet{0.894f, 0.878f, 0.847f, 1};   // #E4E0D8, the other buttons
const Color kSurface{0.973f, 0.969f, 0.961f, 1}; // the sheets
const Color kOnAccent{1, 1, 1, 1};
const Color kOutline{0.475f, 0.455f, 0.494f, 1}; // #79747E, the sheets' drag handle
constexpr const char* kRegular = "fonts/Roboto-Regular.ttf";
constexpr const char* kMedium = "fonts/Roboto-Medium.ttf";

// Anchors are fractions of the parent, and size is added to the span between them. Anchors 0 to 1
// with a width of -96 on the 1080-unit sheet give 984 units; equal anchors make size the plain
// width or height. The pivot is the point of the element that position places.
struct Box {
    Vec2 anchorMin, anchorMax, size, position;
    Vec2 pivot{0.5f, 0.5f};
};

GameObject* element(Scene& scene, const std::string& name, Transform* parent, const Box& box) {
    auto rect = std::make_unique<RectTransform>();
    rect->setAnchorMin(box.anchorMin);
    rect->setAnchorMax(box.anchorMax);
    rect->setPivot(box.pivot);
    rect->setSizeDelta(box.size);
    GameObject* object = scene.createObject(name, parent, std::move(rect));
    // rect was moved into the scene and is empty now, so the position is set through the object's
    // own transform.
    static_cast<RectTransform&>(object->transform()).setAnchoredPosition(box.position);
    return object;
}

Label* text(GameObject& object, const std::string& value, float size, TextAlignment alignment, Color color,
            const char* font = kRegular) {
    Label* label = object.addComponent<Label>();
    label->font = AssetLibrary::global().load<Font>(font); // none: the default font
    label->text = value;
    label->fontSize = size;
    label->alignment = alignment;
    label->color = color;
    // Labels take no taps, so a tap on a caption reaches the button under it.
    label->raycastTarget = false;
    return label;
}

// 144 units high: 48 dp on every phone the width-scaled canvas meets
Button* button(Scene& scene, Transform* parent, const std::string& caption, float x, Color fill, Color ink) {
    // x is the left edge, as the pivot is the lower left corner. The three buttons start at 48,
    // 384 and 720: each is 312 wide with 24 between them, and the last ends at 1032, leaving the
    // same 48 margin on the right. A wider button or a fourth one does not fit this row.
    GameObject* object = element(scene, caption, parent, {{0, 0}, {0, 0}, {312, 144}, {x, 48}, {0, 0}});
    Image* shape = object->addComponent<Image>();
    shape->color = fill;
    shape->cornerRadius = 72; // fully rounded, as the app's buttons
    Button* b = object->addComponent<Button>();
    // The caption spans the button less 24 units, so 288 are left for text that does not wrap. The
    // child's name is used again to find the copy button's caption.
    GameObject* label = element(scene, "Label", &object->transform(), {{0, 0}, {1, 1}, {-24, 0}, {0, 0}});
    text(*label, caption, 38, TextAlignment::MiddleCenter, ink, kMedium)->wrap = false;
    return b;
}

} // namespace

GameObject* showShareSheet(const ShareSheetContent& content, const ShareSheetActions& actions) {
    Engine* engine = Engine::currentOrNull();
    if (!engine) return nullptr;
    Scene& scene = engine->scene();

    GameObject* root = element(scene, kShareSheetName, nullptr, {{0, 0}, {0, 0}, {1080, 1920}, {0, 0}, {0, 0}});
    Canvas* canvas = root->addComponent<Canvas>();
    canvas->sortingOrder = kSheetOrder;
    canvas->matchWidthOrHeight = 0; // with the width, as the app's screens: the button row fits tall screens
    Transform* top = &root->transform();

    // the dimmed frame behind the sheet takes the taps that miss it
    element(scene, "Backdrop", top, {{0, 0}, {1, 1}, {0, 0}, {0, 0}})->addComponent<Image>()->color = {0, 0, 0, 0.55f};

    // the app's sheets: 28 dp top corners and a drag handle, sliding up into place
    GameObject* sheet = element(scene, "Sheet", top, {{0, 0}, {1, 0}, {0, 1408}, {0, 0}, {0.5f, 0}});
    Image* surface = sheet->addComponent<Image>();
    surface->color = kSurface;
    surface->cornerRadius = 84;
    surface->roundedCorners = RoundedCorners::Top;
    sheet->addComponent<SlideIn>();
    Transform* body = &sheet->transform();
    Image* handle = element(scene, "Handle", body, {{0.5f, 1}, {0.5f, 1}, {88, 12}, {0, -64}, {0.5f, 1}})->addComponent<Image>();
    handle->color = kOutline;
    handle->cornerRadius = 6;
    handle->raycastTarget = false;

    text(*element(scene, "Title", body, {{0, 1}, {1, 1}, {-96, 96}, {0, -88}, {0.5f, 1}}),
         content.title.empty() ? "Delen" : content.title, 48, TextAlignment::MiddleLeft, kInk, kMedium);

    // Measured from the bottom of the 1408-unit sheet, the buttons take 48 to 192, the text 224 to
    // 440, the picture 448 to 1208 and the title 1224 to 1320. Only 8 units separate text and
    // picture, so making either taller means moving the other.
    GameObject* picture = element(scene, "Picture", body, {{0.5f, 1}, {0.5f, 1}, {984, 760}, {0, -200}, {0.5f, 1}});
    Image* image = picture->addComponent<Image>();
    image->preserveAspect = true;
    image->raycastTarget = false;
    std::string error;
    // A picture that cannot be loaded is logged and leaves its place without a sprite; the text
    // and buttons are still built.
    if (auto texture = Texture::loadPng(content.imagePath, error)) image->sprite = Sprite::fromTexture(texture, content.imagePath);
    else logError("The share sheet cannot show " + content.imagePath + ": " + error);

    Label* message = text(*element(scene, "Text", body, {{0, 0}, {1, 0}, {-96, 216}, {0, 224}, {0.5f, 0}}), content.text, 36,
                          TextAlignment::UpperLeft, kInk);

    // A Ref tests false once its object is gone, so the listeners check it before use instead of
    // keeping a bare pointer.
    Ref<GameObject> self(root);
    button(scene, body, "Sluiten", 48, kQuiet, kInk)->addListener([self] {
        if (self) destroy(*self);
    });
    Ref<Label> note(message);
    // Kept unchanged so that each notice is put after the original text. A second failure replaces
    // the first notice rather than adding another.
    const std::string shared = content.text;
    if (actions.copyText) {
        // actions is only a reference, possibly to a temporary default argument, so the listener
        // needs its own copy.
        const auto copy = actions.copyText;
        Button* copyButton = button(scene, body, "Tekst kopi\u00ebren", 384, kAccent, kOnAccent);
        // Relies on button naming its text child "Label"; a change of that name must be made here
        // too.
        Ref<Label> caption(copyButton->gameObject().transform().find("Label")->gameObject().getComponent<Label>());
        copyButton->addListener([copy, shared, caption, note] {
            // Success shows on the button itself, failure below the shared text.
            const bool copied = copy(shared);
            if (copied && caption) caption->text = "Gekopieerd";
            if (!copied && note) note->text = shared + "\n\nDe tekst kon niet worden gekopieerd.";
        });
    }
    if (actions.savePicture) {
        const auto save = actions.savePicture;
        const std::string path = content.imagePath;
        // Without a name of its own the picture keeps its file name: /a/b/door.png is offered as
        // door.png.
        const std::string name =
            content.saveName.empty() ? std::filesystem::path(path).filename().string() : content.saveName;
        button(scene, body, "Afbeelding opslaan\u2026", 720, kAccent, kOnAccent)->addListener([save, path, name, note, shared] {
            const std::string said = save(path, name);
            // The action's answer is shown as it stands; an empty one means failure and gets the
            // fixed message.
            if (note) note->text = shared + "\n\n" + (said.empty() ? "De afbeelding kon niet worden opgeslagen." : said);
        });
    }
    // Comes last so that the whole finished tree gets the UI layer; anything added below root
    // later must set its own.
    root->setLayerRecursively(kUiLayer);
    return root;
}

SharePresenter shareSheetPresenter(ShareSheetActions actions) {
    // Holds its own copy of the actions, so the presenter can outlive the caller's.
    return [actions](const ShareSheetContent& content) { showShareSheet(content, actions); };
}

} // namespace ds
