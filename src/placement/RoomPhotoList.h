#pragma once
// "Foto van je kamer": the photos of the user's own room. A new one is chosen in the system's own
// chooser where there is one, else in the app's picker, or dropped on the window; it is kept and
// made the room (onKept). The list shows every kept photo as a row (its picture and name, the room's
// marked "Gekozen") that makes it the room with a tap (onShown); a row is deleted after a second
// tap on "Zeker?"; "Gesimuleerde kamer" makes the simulated room the room again. A file that is not
// a usable picture leaves the list and the room as they were; the message says why (onRefused shows
// it). Put it on the room: files handed to the app while the room is away wait for it.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/reflection/FieldType.h"

#include <string>
#include <vector>

namespace ds {

class Label;
class TypeRegistry;
struct KeptRoomPhoto;

class RoomPhotoList : public Component {
public:
    Ref<GameObject> rowTemplate;      // a Button, with Picture (an Image), Name, Gekozen and the buttons Verwijder, Zeker
    Ref<GameObject> rowsContainer;    // parent of the rows; its height follows them
    Ref<Label> message;               // what the last choice did, or that no photo is kept yet
    float rowHeight = 264;            // row pitch
    std::vector<Binding> onOwnPicker; // "Kies een foto" where the system has no chooser: the app's picker opens
    std::vector<Binding> onShown;     // a row or the simulated room made the room: back to the room
    std::vector<Binding> onKept;      // a new photo kept and made the room
    std::vector<Binding> onRefused;   // a file refused: the list shows, with the message

    void open();              // as "Foto van je kamer" shows the list: no message of an earlier visit
    void choose();            // "Kies een foto"
    void showSimulatedRoom(); // "Gesimuleerde kamer"
    void refresh();           // rebuilds the rows from the kept photos

protected:
    void onEnable() override;
    void onDisable() override; // a delete left unconfirmed goes
    void onUpdate() override;  // takes the files handed to the app

private:
    // runtime state
    std::string deleting; // id whose "Zeker?" shows

    void makeRow(GameObject& row, const KeptRoomPhoto& photo, const std::string& shown);
    void show(const std::string& id);
    void askDelete(const std::string& id);
    void remove(const std::string& id);
    void keepFiles(const std::vector<std::string>& files);
    void setMessage(const std::string& text);
    void run(const std::vector<Binding>& bindings);
};

void registerRoomPhotoList(TypeRegistry& registry);

} // namespace ds
