/*
 * Exercises PictureFolderPicker through the objects a scene would wire to it: a row template, a
 * container, a message label and a folder label. The fixture builds these around a temporary
 * directory, and activating the picker's object starts the listing. The tests read the result back
 * from the children of the container and press row buttons as a user would. Tapping a folder row
 * moves into that folder, while tapping a picture puts its path in the list that takeHandedFiles()
 * returns.
 */
#include "shell/PictureFolderPicker.h"

#include "platform/core/Engine.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Scene.h"
#include "platform/services/Application.h"
#include "platform/services/HandedFiles.h"
#include "platform/services/ScopedApplication.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace ds {
namespace {

using test::TempDir;

// The picker over a folder of the test's own, with a row template as the scene gives it.
class PictureFolderPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The handed-files list outlives a single test, so it is cleared here and again in
        // TearDown.
        forgetHandedFiles();
        GameObject* row = object("Row");
        row->addComponent<Button>();
        object("Icon", row)->addComponent<Label>();
        object("Name", row)->addComponent<Label>();
        row->setActive(false);
        GameObject* holder = object("Picker");
        // Inactive before the component is added, so that the picker is not enabled until its
        // template, container and labels are set.
        holder->setActive(false);
        picker = holder->addComponent<PictureFolderPicker>();
        picker->rowTemplate = row;
        rows = object("Rows");
        picker->rowsContainer = rows;
        picker->message = object("Message")->addComponent<Label>();
        picker->folderLabel = object("Folder")->addComponent<Label>();
    }
    void TearDown() override { forgetHandedFiles(); }

    GameObject* object(const std::string& name, GameObject* parent = nullptr) {
        return engine.scene().createObject(name, parent ? &parent->transform() : nullptr, std::make_unique<RectTransform>());
    }
    void write(const std::string& name) { ASSERT_EQ(writeAllText(dir / name, "x"), ""); }
    // the rows as they read, a folder with a "/" after its name
    std::vector<std::string> shown() {
        engine.step(); // the rows of an earlier listing go at the end of the frame
        std::vector<std::string> out;
        for (Transform* t : rows->transform().children()) {
            const GameObject& row = t->gameObject();
            const auto* icon = row.transform().find("Icon")->gameObject().getComponent<Label>();
            const auto* name = row.transform().find("Name")->gameObject().getComponent<Label>();
            out.push_back(name->text + (icon->text == picker->folderIcon ? "/" : ""));
        }
        return out;
    }
    // Works on the rows as they stand, without running a frame. After a folder change call shown()
    // first, or the index may hit a row of the earlier listing.
    void tap(size_t row) { rows->transform().children().at(row)->gameObject().getComponent<Button>()->click(); }

    TempDir dir;
    ScopedApplication app{{.picturesFolder = dir.path()}};
    Engine engine;
    PictureFolderPicker* picker = nullptr;
    GameObject* rows = nullptr;
};

TEST_F(PictureFolderPickerTest, FoldersThenPicturesInTheLocalesOrderAndNothingElse) {
    ASSERT_TRUE(createDirectory(dir / "Zomer"));
    ASSERT_TRUE(createDirectory(dir / "album"));
    ASSERT_TRUE(createDirectory(dir / ".cache"));
    // Zolder.JPG checks that the case of the extension does not matter. The last three must be
    // left out: another file type, a hidden picture and a name without an extension.
    for (const char* name : {"Zolder.JPG", "achtertuin.jpeg", "Éénkamer.png", "hal.jpg", "notities.txt", ".verborgen.jpg", "jpg"})
        write(name);
    picker->gameObject().setActive(true); // opens in the pictures folder
    EXPECT_EQ(picker->folder(), dir.path());
    // Plain byte order would give Zomer before album and put Éénkamer.png last.
    EXPECT_EQ(shown(), (std::vector<std::string>{"album/", "Zomer/", "achtertuin.jpeg", "Éénkamer.png", "hal.jpg", "Zolder.JPG"}));
    EXPECT_EQ(picker->message->text, "");

    tap(4); // hal.jpg
    EXPECT_EQ(takeHandedFiles(), (std::vector<std::string>{dir / "hal.jpg"}));
    // Handing over a picture leaves the listing in place, so row 1 is still Zomer.
    tap(1); // Zomer
    EXPECT_EQ(picker->folder(), dir / "Zomer");
    EXPECT_EQ(shown(), std::vector<std::string>{});
    EXPECT_EQ(picker->message->text, "Geen mappen of foto's (JPEG, PNG) in deze map.");
    picker->up();
    EXPECT_EQ(picker->folder(), dir.path());
    EXPECT_EQ(shown().size(), 6u);

    picker->gameObject().setActive(false);
    // The folder is changed while the picker is hidden; showing it again must not send it back to
    // the pictures folder.
    picker->openFolder(dir / "album");
    picker->gameObject().setActive(true);
    EXPECT_EQ(picker->folder(), dir / "album") << "it opens where it was left";
    picker->openFolder("/");
    picker->up();
    EXPECT_EQ(picker->folder(), "/") << "nothing is above the top";
}

TEST_F(PictureFolderPickerTest, AFolderThatCannotBeReadOrHoldsThousandsSaysSo) {
    picker->gameObject().setActive(true);
    picker->openFolder(dir / "weg");
    EXPECT_EQ(shown(), std::vector<std::string>{});
    EXPECT_EQ(picker->message->text, "Deze map kan niet worden gelezen.");

    ASSERT_TRUE(createDirectory(dir / "veel"));
    // Starting at 1000 keeps the numbers at four digits, so name order equals number order. With
    // kMaxRows at 300 this makes 305 files, 1000.jpg to 1304.jpg.
    for (size_t i = 0; i < PictureFolderPicker::kMaxRows + 5; ++i) std::ofstream(dir / ("veel/" + std::to_string(1000 + i) + ".jpg")) << "x";
    picker->openFolder(dir / "veel");
    EXPECT_EQ(shown().size(), PictureFolderPicker::kMaxRows);
    EXPECT_EQ(picker->message->text, "De eerste 300 van 305 staan hier.");
}

} // namespace
} // namespace ds
