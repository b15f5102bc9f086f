#pragma once
// A list shown as rows copied from a template under a container, one pitch apart from the top, as
// the lists of kept things are; rebuilt whole whenever what it lists changes.
#include <cstddef>
#include <functional>
#include <vector>

namespace ds {

class Button;
class GameObject;
class Label;

// Hides the container's rows at once and destroys them (at the end of the frame), then copies the
// template count times, each rowHeight below the last, active; the container's height follows them.
std::vector<GameObject*> remakeRows(GameObject& container, const GameObject& rowTemplate, size_t count, float rowHeight);

Label* rowLabel(GameObject& row, const char* child);   // the first label at or below the named child
Button* rowButton(GameObject& row, const char* child); // the named child's button
GameObject* rowChild(GameObject& row, const char* child);

// A delete that asks first: the row's "Verwijder" shows until the row is asking, then "Zeker" in its
// place; a tap on either runs ask or confirm.
void wireRowDelete(GameObject& row, bool asking, std::function<void()> ask, std::function<void()> confirm);

} // namespace ds
