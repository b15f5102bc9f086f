/*
 * Shows the stored configurations as rows and carries out what their buttons ask. The settings
 * store holds the list itself; the component remembers only which row awaits a delete confirmation
 * and which rows are marked for comparison. Row listeners carry the key of their entry, change
 * that state or the store, and mostly end in refresh(), which reads the store again and builds the
 * rows anew.
 */
#include "sharing/KeptConfigurationList.h"

#include "catalogue/Product.h"
#include "platform/core/Log.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/services/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TemplateRows.h"
#include "sharing/ConfigurationComparison.h"
#include "sharing/ConfigurationEntry.h"
#include "sharing/ConfigurationStore.h"
#include "sharing/CurrentConfiguration.h"

#include <algorithm>
#include <optional>

namespace ds {

void KeptConfigurationList::setMessage(const std::string& text) {
    if (message) message->text = text;
}

// Catches up with configurations kept while the list was hidden, since keep() refreshes only an
// active list.
void KeptConfigurationList::onEnable() { refresh(); }

void KeptConfigurationList::onDisable() {
    // Only the pending delete is dropped; the marks in comparing survive hiding the list.
    deleting.clear();
    setMessage("");
}

void KeptConfigurationList::keep() {
    if (!requireSet(*this, &KeptConfigurationList::configuration)) return;
    // Captured once, so the door that gives the name and the configuration that is stored belong
    // together.
    const DoorConfiguration c = configuration->capture();
    const Product* door = configuration->findDoor(c);
    if (!door) {
        setMessage("Kies eerst een deur.");
        return;
    }
    std::string error;
    // An empty result means that nothing was stored, and error then holds the text for the user.
    if (ConfigurationStore(SettingsStore::shared()).keep(door->friendlyName(), c, error).empty()) {
        setMessage(error);
        logWarning("CONFIG: not kept: " + error, this);
        return;
    }
    setMessage("Bewaard als " + door->friendlyName() + ".");
    logInfo("CONFIG: kept " + door->friendlyName(), this);
    if (isActiveAndEnabled()) refresh();
}

void KeptConfigurationList::refresh() {
    if (!requireSet(*this, &KeptConfigurationList::rowTemplate) || !requireSet(*this, &KeptConfigurationList::rowsContainer)) return;
    const std::vector<KeptConfiguration> kept = ConfigurationStore(SettingsStore::shared()).kept();
    // marks and a pending delete of rows that went away go with them
    std::erase_if(comparing, [&](const std::string& k) {
        // Without this, the key of a row that is gone would still count towards the two that
        // toggleCompare waits for.
        return std::none_of(kept.begin(), kept.end(), [&](const KeptConfiguration& e) { return e.key == k; });
    });
    // One row is asked for per entry, so rows[i] belongs to kept[i]. makeRow adds listeners and
    // runs once for each row.
    const std::vector<GameObject*> rows = remakeRows(*rowsContainer, *rowTemplate, kept.size(), rowHeight);
    for (size_t i = 0; i < kept.size(); ++i) makeRow(*rows[i], kept[i]);
    // Runs last, so after the last entry is deleted this text replaces the "Verwijderd." that
    // remove() has just set.
    if (kept.empty()) setMessage("Nog niets bewaard: kies een deur en tik op Bewaar.");
}

void KeptConfigurationList::makeRow(GameObject& row, const KeptConfiguration& kept) {
    // Labels, picture and buttons are looked up by name and skipped when absent, so a row template
    // may leave some out.
    if (Label* name = rowLabel(row, "Name")) name->text = kept.name;
    // the line is empty when the catalogue lacks the door
    const std::string line = configuration ? configuration->doorLine(kept.configuration) : std::string();
    if (Label* details = rowLabel(row, "Details"))
        details->text = line.empty() ? "Deze deur staat niet meer in de catalogus" : line;
    if (GameObject* picture = rowChild(row, "Picture"))
        if (Image* image = picture->getComponent<Image>()) configuration->paintPicture(*image, kept.configuration);

    // The listeners copy the key because kept refers into a vector local to refresh(), which is
    // gone by the time of a tap.
    const std::string key = kept.key;
    if (Button* open = row.getComponent<Button>()) open->addListener([this, key] { reopen(key); });
    if (Button* rename = rowButton(row, "Naam"))
        rename->addListener([this, key, name = kept.name] {
            if (entry) entry->rename(key, name);
        });
    // The first callback only asks and the second deletes; the comparison with deleting tells
    // whether this row is at the asking stage.
    wireRowDelete(row, deleting == key, [this, key] { askDelete(key); }, [this, key] { this->remove(key); });
    if (Button* compare = rowButton(row, "Vergelijk")) compare->addListener([this, key] { toggleCompare(key); });
    if (GameObject* mark = rowChild(row, "Gekozen"))
        mark->setActive(std::find(comparing.begin(), comparing.end(), key) != comparing.end());
}

void KeptConfigurationList::reopen(const std::string& key) {
    // Looked up by key at the tap, so the stored state of that moment is shown; an entry that has
    // gone does nothing.
    const std::optional<KeptConfiguration> kept = ConfigurationStore(SettingsStore::shared()).find(key);
    if (!kept || !configuration) return;
    // A non-empty result does not undo the showing; it is only logged.
    if (!configuration->show(kept->configuration).empty())
        logWarning("CONFIG: " + kept->name + " reopened without what the catalogue no longer has", this);
}

void KeptConfigurationList::askDelete(const std::string& key) {
    // There is one pending key, so asking for a second row withdraws the question on the first.
    deleting = key;
    refresh();
}

void KeptConfigurationList::remove(const std::string& key) {
    // Only the row that was asked about can be deleted. The key refers to the copy in the row's
    // listener, so use it before refresh() replaces the rows.
    if (deleting != key) return;
    ConfigurationStore(SettingsStore::shared()).remove(key);
    deleting.clear();
    setMessage("Verwijderd.");
    refresh();
}

void KeptConfigurationList::toggleCompare(const std::string& key) {
    // Tapping A gives [A] and asks for another; A again gives []. Tapping A and then B gives [A,
    // B], which starts the comparison.
    const auto at = std::find(comparing.begin(), comparing.end(), key);
    if (at != comparing.end()) comparing.erase(at);
    else comparing.push_back(key);
    if (comparing.size() == 2 && comparison) {
        const ConfigurationStore store(SettingsStore::shared());
        const std::optional<KeptConfiguration> left = store.find(comparing[0]), right = store.find(comparing[1]);
        // Cleared before comparing, so the next comparison starts without marks. If either entry
        // has left the store, the code falls through to an empty message and a refresh.
        comparing.clear();
        if (left && right) {
            comparison->compare(*left, *right);
            return;
        }
    }
    setMessage(comparing.size() == 1 ? "Kies er nog een om te vergelijken." : "");
    refresh();
}

void registerKeptConfigurationList(TypeRegistry& r) {
    // The fields without Required are null-checked where they are used (message, entry,
    // comparison) or have a default (rowHeight).
    r.add<KeptConfigurationList>("KeptConfigurationList")
        .field("configuration", &KeptConfigurationList::configuration, Required)
        .field("rowTemplate", &KeptConfigurationList::rowTemplate, Required)
        .field("rowsContainer", &KeptConfigurationList::rowsContainer, Required)
        .field("message", &KeptConfigurationList::message)
        .field("entry", &KeptConfigurationList::entry)
        .field("comparison", &KeptConfigurationList::comparison)
        .field("rowHeight", &KeptConfigurationList::rowHeight)
        .operation("keep", &KeptConfigurationList::keep)
        .operation("refresh", &KeptConfigurationList::refresh);
}

} // namespace ds
