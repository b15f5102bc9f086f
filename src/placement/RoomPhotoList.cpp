/*
 * Keeps the rows in step with the kept photos and turns taps and handed files into a change of
 * room. refresh rebuilds the rows as a whole, and makeRow wires each one back to show, askDelete
 * and remove. Between rebuilds only the id in deleting says which row asks for confirmation, so it
 * is changed before refresh is called. Handed files arrive through onUpdate and go to keepFiles.
 * Where bindings follow a change, they run last, as they may hide the list.
 */
#include "placement/RoomPhotoList.h"

#include "platform/core/Log.h"
#include "platform/image/RoomPhoto.h"
#include "platform/image/Sprite.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/services/HandedFiles.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TemplateRows.h"

namespace ds {

void RoomPhotoList::setMessage(const std::string& text) {
    if (message) message->text = text;
}

void RoomPhotoList::run(const std::vector<Binding>& bindings) {
    const std::vector<Binding> copy = bindings; // a binding may hide this list
    for (const Binding& b : copy) invokeBinding(b, this);
}

void RoomPhotoList::onEnable() { open(); }

void RoomPhotoList::open() {
    // Both resets come before refresh: the rows read deleting, and the hint for an empty list is
    // written only when no message stands.
    deleting.clear();
    setMessage("");
    refresh();
}

void RoomPhotoList::onDisable() { deleting.clear(); }

void RoomPhotoList::onUpdate() {
    const std::vector<std::string> files = takeHandedFiles();
    // Rebuilding only when something arrived keeps the rows from being remade in every frame.
    if (!files.empty()) keepFiles(files);
}

void RoomPhotoList::choose() {
    setMessage("");
    // The app's own picker is the fallback for a system chooser that did not open.
    if (!openSystemPictureChooser()) run(onOwnPicker);
}

void RoomPhotoList::showSimulatedRoom() { show(""); }

void RoomPhotoList::keepFiles(const std::vector<std::string>& files) {
    std::string refused, kept;
    for (const std::string& file : files) {
        std::string id;
        // An empty error means the file was kept. Each file is judged by itself, so a refused one
        // does not stop those after it, and kept ends as the id of the last accepted.
        if (const std::string error = keepRoomPhoto(file, &id); !error.empty()) {
            logWarning("ROOM: " + error + "; the last room stays", this);
            refused += (refused.empty() ? "" : "\n") + error;
        } else {
            logInfo("ROOM: photo " + id + " is the room", this);
            kept = id;
        }
    }
    deleting.clear();
    refresh();
    // A refusal takes precedence: of one good and one bad file the good one stays kept, but the
    // message and onRefused tell of the bad one and onKept does not run. The message is set after
    // refresh so that it replaces a hint written there.
    if (!refused.empty()) {
        setMessage("Niet gebruikt: " + refused);
        run(onRefused);
    } else if (!kept.empty()) {
        setMessage("");
        run(onKept);
    }
}

void RoomPhotoList::refresh() {
    if (!requireSet(*this, &RoomPhotoList::rowTemplate) || !requireSet(*this, &RoomPhotoList::rowsContainer)) return;
    const std::vector<KeptRoomPhoto> photos = keptRoomPhotos();
    const std::string shown = shownRoomPhotoId();
    const std::vector<GameObject*> rows = remakeRows(*rowsContainer, *rowTemplate, photos.size(), rowHeight);
    for (size_t i = 0; i < photos.size(); ++i) makeRow(*rows[i], photos[i], shown);
    // A standing message is left alone, so "Verwijderd." survives the deletion of the last photo.
    if (photos.empty() && (!message || message->text.empty())) setMessage("Nog geen foto's van je kamer: kies er een.");
}

void RoomPhotoList::makeRow(GameObject& row, const KeptRoomPhoto& photo, const std::string& shown) {
    if (Label* name = rowLabel(row, "Name")) name->text = photo.name;
    if (GameObject* picture = rowChild(row, "Picture"))
        if (Image* image = picture->getComponent<Image>())
            if (std::shared_ptr<Texture> thumbnail = roomPhotoThumbnail(photo.id))
                image->sprite = Sprite::fromTexture(std::move(thumbnail), "room photo " + photo.id);
    if (GameObject* mark = rowChild(row, "Gekozen")) mark->setActive(photo.id == shown);
    // The listeners run long after this call, when the list photo refers to is gone, so they
    // capture their own copy of the id.
    const std::string id = photo.id;
    if (Button* open = row.getComponent<Button>()) open->addListener([this, id] { show(id); });
    wireRowDelete(row, deleting == id, [this, id] { askDelete(id); }, [this, id] { this->remove(id); });
}

void RoomPhotoList::show(const std::string& id) {
    // An empty id stands for the simulated room.
    showRoomPhoto(id);
    logInfo("ROOM: " + (id.empty() ? std::string("the simulated room") : "photo " + id) + " is the room", this);
    deleting.clear();
    refresh();
    run(onShown); // the room shows the choice; the list opens afresh next time
}

void RoomPhotoList::askDelete(const std::string& id) {
    // There is one id for the whole list, so asking on a second row withdraws the question on the
    // first.
    deleting = id;
    refresh();
}

void RoomPhotoList::remove(const std::string& id) {
    // Only the row that is asking can be deleted; any other id is ignored.
    if (deleting != id) return;
    deleteRoomPhoto(id);
    deleting.clear();
    // Set before refresh, which would otherwise put its hint in an empty message.
    setMessage("Verwijderd.");
    refresh();
}

void registerRoomPhotoList(TypeRegistry& r) {
    r.add<RoomPhotoList>("RoomPhotoList")
        .field("rowTemplate", &RoomPhotoList::rowTemplate, Required)
        .field("rowsContainer", &RoomPhotoList::rowsContainer, Required)
        .field("message", &RoomPhotoList::message)
        .field("rowHeight", &RoomPhotoList::rowHeight)
        .field("onOwnPicker", &RoomPhotoList::onOwnPicker)
        .field("onShown", &RoomPhotoList::onShown)
        .field("onKept", &RoomPhotoList::onKept)
        .field("onRefused", &RoomPhotoList::onRefused)
        .operation("open", &RoomPhotoList::open)
        .operation("choose", &RoomPhotoList::choose)
        .operation("showSimulatedRoom", &RoomPhotoList::showSimulatedRoom)
        .operation("refresh", &RoomPhotoList::refresh);
}

} // namespace ds
