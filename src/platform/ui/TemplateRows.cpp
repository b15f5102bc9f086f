#include "platform/ui/TemplateRows.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace ds {

std::vector<GameObject*> remakeRows(GameObject& container, const GameObject& rowTemplate, size_t count, float rowHeight) {
    // hidden at once: a destroy lands only at the end of the frame, after this frame is drawn
    const std::vector<Transform*> old = container.transform().children();
    for (Transform* child : old) {
        child->gameObject().setActive(false);
        destroy(child->gameObject());
    }
    std::vector<GameObject*> rows;
    for (size_t i = 0; i < count; ++i) {
        GameObject* row = instantiate(rowTemplate, &container.transform());
        row->transform().setLocalPosition(Vec3(0, -rowHeight * static_cast<float>(i), 0));
        row->setActive(true);
        rows.push_back(row);
    }
    if (auto* rect = dynamic_cast<RectTransform*>(&container.transform()))
        rect->setSizeDelta({rect->sizeDelta().x, rowHeight * static_cast<float>(count)});
    return rows;
}

GameObject* rowChild(GameObject& row, const char* child) {
    Transform* t = row.transform().find(child);
    return t ? &t->gameObject() : nullptr;
}

Label* rowLabel(GameObject& row, const char* child) {
    GameObject* found = rowChild(row, child);
    return found ? found->getComponentInChildren<Label>(true) : nullptr;
}

Button* rowButton(GameObject& row, const char* child) {
    GameObject* found = rowChild(row, child);
    return found ? found->getComponent<Button>() : nullptr;
}

void wireRowDelete(GameObject& row, bool asking, std::function<void()> ask, std::function<void()> confirm) {
    if (Button* remove = rowButton(row, "Verwijder")) {
        remove->gameObject().setActive(!asking);
        remove->addListener(std::move(ask));
    }
    if (Button* sure = rowButton(row, "Zeker")) {
        sure->gameObject().setActive(asking);
        sure->addListener(std::move(confirm));
    }
}

} // namespace ds
