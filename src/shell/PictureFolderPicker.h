#pragma once
// The app's own chooser of a picture file, made of the engine's UI, for where the system offers
// none (the desktop window has no file dialog). It lists a folder's sub-folders, then its JPEG and
// PNG files, each group in the locale's order (hidden ones left out); a tap on a folder opens it,
// "Map omhoog" opens the folder above, and a tap on a picture hands the file to the app
// (handFileToApp) and runs onChosen. It opens where it was left, the first time in the user's
// pictures folder (Application::picturesFolder).
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/reflection/FieldType.h"

#include <string>
#include <vector>

namespace ds {

class Label;
class TypeRegistry;
struct FolderEntry;

class PictureFolderPicker : public Component {
public:
    static constexpr size_t kMaxRows = 300; // a folder of thousands shows its first ones and says so

    Ref<GameObject> rowTemplate;   // a Button, with a label "Icon" and a label "Name"
    Ref<GameObject> rowsContainer; // parent of the rows; its height follows them
    Ref<Label> folderLabel;        // the folder on show
    Ref<Label> message;            // an empty or unreadable folder, or rows left out
    float rowHeight = 168;         // row pitch
    std::string folderIcon = "\ue2c7";
    std::string pictureIcon = "\ue3f4";
    std::vector<Binding> onChosen; // after a picture was handed over

    void up();                             // to the folder above; at the top of the file system nothing happens
    void openFolder(const std::string& path);
    const std::string& folder() const { return folder_; }

protected:
    void onEnable() override;

private:
    // runtime state
    std::string folder_; // empty until first shown

    void refresh();
    void makeRow(GameObject& row, const FolderEntry& entry);
    void choose(const std::string& path);
};

// A picture the app's photos can be read from: .jpg, .jpeg or .png, in any case.
bool isPictureFileName(const std::string& name);

void registerPictureFolderPicker(TypeRegistry& registry);

} // namespace ds
