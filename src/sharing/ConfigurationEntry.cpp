/*
 * Builds an on-screen keyboard and edits one line that serves two tasks. enterCode() and rename()
 * both start through begin(), and renaming tells the tasks apart: empty for a code, a kept entry's
 * key for a new name. type() and erase() change typed and redraw it, and confirm() reads renaming
 * to choose between opening a code and writing to the store.
 */
#include "sharing/ConfigurationEntry.h"

#include "platform/core/Log.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/services/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "shell/PanelManager.h"
#include "sharing/ConfigurationStore.h"
#include "sharing/CurrentConfiguration.h"

namespace ds {

void ConfigurationEntry::onCreate() {
    if (!requireSet(*this, &ConfigurationEntry::keyTemplate) || !requireSet(*this, &ConfigurationEntry::keysContainer)) return;
    // Guards the division and remainder below: a keysPerRow of 0 or less gives a single column.
    const int perRow = keysPerRow > 0 ? keysPerRow : 1;
    for (size_t i = 0; i < keys.size(); ++i) {
        GameObject* key = instantiate(*keyTemplate, &keysContainer->transform());
        const int column = static_cast<int>(i) % perRow;
        const int row = static_cast<int>(i) / perRow;
        // Rows run downwards, hence the minus. With the default pitches, i = 23 ("F") is column 3
        // of row 2 and lands at x 303, y -256.
        key->transform().setLocalPosition(Vec3(keyWidth * float(column), -keyHeight * float(row), 0));
        key->setName(std::string("Toets ") + keys[i]);
        key->setActive(true);
        // Each byte of keys becomes a key of its own, so keys has to hold single-byte characters.
        const std::string character(1, keys[i]);
        if (Label* label = key->getComponentInChildren<Label>(true)) label->text = character;
        // The listener takes its own copy of character, which ends with this pass of the loop.
        if (Button* button = key->getComponent<Button>()) button->addListener([this, character] { type(character); });
    }
}

void ConfigurationEntry::begin(const std::string& heading, const std::string& start) {
    typed = start;
    if (title) title->text = heading;
    if (message) message->text.clear();
    showTyped();
    if (sheets && entryPanel) sheets->navigateToPanel(entryPanel);
}

void ConfigurationEntry::enterCode() {
    // A rename left without "OK" still has its key here; uncleared, confirm() would store the code
    // as that entry's name.
    renaming.clear();
    begin("Code invoeren", "DS-");
}

void ConfigurationEntry::rename(const std::string& key, const std::string& name) {
    renaming = key;
    begin("Naam", name);
}

void ConfigurationEntry::type(const std::string& characters) {
    // Characters beyond the limit are dropped: after the opening "DS-", 37 more fit in the default
    // 40.
    for (char c : characters)
        if (static_cast<int>(typed.size()) < maxLength) typed += c;
    showTyped();
}

void ConfigurationEntry::erase() {
    // a whole character: the bytes that continue it, then its first
    while (!typed.empty() && (static_cast<unsigned char>(typed.back()) & 0xC0) == 0x80) typed.pop_back();
    // For "é" (C3 A9) the loop above takes A9 and this takes C3; for a plain letter the loop takes
    // nothing.
    if (!typed.empty()) typed.pop_back();
    showTyped();
}

void ConfigurationEntry::showTyped() {
    if (text) text->text = typed;
}

void ConfigurationEntry::confirm() {
    if (renaming.empty()) {
        if (!requireSet(*this, &ConfigurationEntry::configuration)) return;
        const std::string error = configuration->openCode(typed);
        // openCode() returns an empty text on success, which also wipes an earlier refusal. It
        // changes sheets itself through show().
        if (message) message->text = error;
        return;
    }
    ConfigurationStore(SettingsStore::shared()).rename(renaming, typed.empty() ? "Zonder naam" : typed);
    // Cleared only after the store has used it, so a later "OK" does not rename the same entry
    // again.
    renaming.clear();
    if (sheets && keptPanel) sheets->navigateToPanel(keptPanel);
}

void registerConfigurationEntry(TypeRegistry& r) {
    r.add<ConfigurationEntry>("ConfigurationEntry")
        .field("configuration", &ConfigurationEntry::configuration, Required)
        .field("title", &ConfigurationEntry::title)
        .field("text", &ConfigurationEntry::text, Required)
        .field("message", &ConfigurationEntry::message)
        .field("keyTemplate", &ConfigurationEntry::keyTemplate, Required)
        .field("keysContainer", &ConfigurationEntry::keysContainer, Required)
        .field("keys", &ConfigurationEntry::keys)
        .field("keysPerRow", &ConfigurationEntry::keysPerRow)
        .field("keyWidth", &ConfigurationEntry::keyWidth)
        .field("keyHeight", &ConfigurationEntry::keyHeight)
        .field("maxLength", &ConfigurationEntry::maxLength)
        .field("sheets", &ConfigurationEntry::sheets)
        .field("entryPanel", &ConfigurationEntry::entryPanel)
        .field("keptPanel", &ConfigurationEntry::keptPanel)
        .operation("enterCode", &ConfigurationEntry::enterCode)
        .operation("type", &ConfigurationEntry::type)
        .operation("erase", &ConfigurationEntry::erase)
        .operation("space", &ConfigurationEntry::space)
        .operation("confirm", &ConfigurationEntry::confirm);
}

} // namespace ds
