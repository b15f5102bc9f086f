/*
 * Keeps one current folder and rebuilds the rows from it: enabling, going up and tapping a folder
 * all pass through openFolder, which normalises the path, stores it and calls refresh. refresh
 * lists, filters, sorts and caps the entries, and makeRow gives each row a listener that leads
 * back to openFolder or on to choose. The folder survives hiding, so the next enabling lists it
 * afresh.
 */
#include "shell/PictureFolderPicker.h"

#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/services/Application.h"
#include "platform/services/Culture.h"
#include "platform/services/HandedFiles.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TemplateRows.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace ds {

bool isPictureFileName(const std::string& name) {
    std::string extension = std::filesystem::path(name).extension().string();
    // "photo.JPG" becomes ".jpg" and matches. The unsigned char parameter matters: tolower is
    // undefined for negative values, which bytes outside ASCII can have in a plain char.
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return extension == ".jpg" || extension == ".jpeg" || extension == ".png";
}

void PictureFolderPicker::onEnable() { openFolder(folder_.empty() ? Application::picturesFolder() : folder_); }

void PictureFolderPicker::up() {
    const std::filesystem::path parent = std::filesystem::path(folder_).parent_path();
    // The root is its own parent, and a folder not yet set has an empty one; both stop here.
    if (parent.empty() || parent == std::filesystem::path(folder_)) return;
    openFolder(parent.string());
}

void PictureFolderPicker::openFolder(const std::string& path) {
    // "/a/b/" and "/a/b" are one folder, and its parent is "/a"; a relative one is made whole so
    // the way up goes past where it started
    std::error_code ec;
    std::filesystem::path whole = std::filesystem::absolute(path, ec);
    // "/a/b/../c/" becomes "/a/c/" here and "/a/c" after the loop, which spares the single slash
    // of the root. If the path cannot be made absolute, it is normalised as given.
    std::string clean = (ec ? std::filesystem::path(path) : whole).lexically_normal().string();
    while (clean.size() > 1 && clean.back() == '/') clean.pop_back();
    folder_ = clean.empty() ? std::string("/") : clean;
    refresh();
}

void PictureFolderPicker::refresh() {
    // folder_ is already updated at this point, so only the display is skipped when a reference is
    // missing.
    if (!requireSet(*this, &PictureFolderPicker::rowTemplate) || !requireSet(*this, &PictureFolderPicker::rowsContainer)) return;
    if (folderLabel) folderLabel->text = folder_;
    std::string error;
    std::vector<FolderEntry> entries = listFolder(folder_, &error);
    // Filtering comes before the count, so the notes below speak only of entries that could be
    // listed.
    std::erase_if(entries, [](const FolderEntry& e) { return e.name.starts_with('.') || (!e.isFolder && !isPictureFileName(e.name)); });
    const Culture& culture = Culture::current();
    std::sort(entries.begin(), entries.end(), [&](const FolderEntry& a, const FolderEntry& b) {
        // Folders go before files whatever their names; the sort key decides only within a group.
        if (a.isFolder != b.isFolder) return a.isFolder;
        return culture.sortKey(a.name) < culture.sortKey(b.name);
    });
    std::string note;
    if (!error.empty()) {
        logWarning("FILES: " + error, this);
        note = "Deze map kan niet worden gelezen.";
    } else if (entries.empty()) {
        note = "Geen mappen of foto's (JPEG, PNG) in deze map.";
    } else if (entries.size() > kMaxRows) {
        note = "De eerste " + std::to_string(kMaxRows) + " van " + std::to_string(entries.size()) + " staan hier.";
        // Cut after sorting, so the rows kept are the first in display order: of 450 entries, 300
        // stay and the note names both numbers. It must also precede remakeRows, which is asked
        // for one row per remaining entry.
        entries.resize(kMaxRows);
    }
    if (message) message->text = note;
    const std::vector<GameObject*> rows = remakeRows(*rowsContainer, *rowTemplate, entries.size(), rowHeight);
    for (size_t i = 0; i < entries.size(); ++i) makeRow(*rows[i], entries[i]);
}

void PictureFolderPicker::makeRow(GameObject& row, const FolderEntry& entry) {
    if (Label* icon = rowLabel(row, "Icon")) icon->text = entry.isFolder ? folderIcon : pictureIcon;
    if (Label* name = rowLabel(row, "Name")) name->text = entry.name;
    // The listeners capture this string by value, since the entry belongs to a local list in
    // refresh that is gone by the time of a tap.
    const std::string path = (std::filesystem::path(folder_) / entry.name).string();
    if (Button* button = row.getComponent<Button>()) {
        if (entry.isFolder) button->addListener([this, path] { openFolder(path); });
        else button->addListener([this, path] { choose(path); });
    }
}

void PictureFolderPicker::choose(const std::string& path) {
    // Handed over before the bindings run, so what they start comes after the hand-over.
    handFileToApp(path);
    const std::vector<Binding> bindings = onChosen; // a binding may hide this picker
    for (const Binding& b : bindings) invokeBinding(b, this);
}

void registerPictureFolderPicker(TypeRegistry& r) {
    r.add<PictureFolderPicker>("PictureFolderPicker")
        .field("rowTemplate", &PictureFolderPicker::rowTemplate, Required)
        .field("rowsContainer", &PictureFolderPicker::rowsContainer, Required)
        .field("folderLabel", &PictureFolderPicker::folderLabel)
        .field("message", &PictureFolderPicker::message)
        .field("rowHeight", &PictureFolderPicker::rowHeight)
        .field("folderIcon", &PictureFolderPicker::folderIcon)
        .field("pictureIcon", &PictureFolderPicker::pictureIcon)
        .field("onChosen", &PictureFolderPicker::onChosen)
        .operation("up", &PictureFolderPicker::up)
        .operation("openFolder", &PictureFolderPicker::openFolder);
}

} // namespace ds
