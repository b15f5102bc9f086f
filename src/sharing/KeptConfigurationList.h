#pragma once
// The kept configurations: "Bewaar" keeps the one on show under the door's name, the list shows
// every kept one as a row (the door's picture, its name, door and price) that reopens it with a
// tap; a row can be renamed, deleted after a second tap on "Zeker?", and two rows marked
// "Vergelijk" are compared side by side. The list is rebuilt each time it is shown, and a delete
// not confirmed before the list was left is forgotten.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace ds {

class ConfigurationComparison;
class ConfigurationEntry;
class CurrentConfiguration;
class Label;
class TypeRegistry;
struct KeptConfiguration;

class KeptConfigurationList : public Component {
public:
    Ref<CurrentConfiguration> configuration;
    Ref<GameObject> rowTemplate;   // Picture, Name, Details and the buttons Naam, Verwijder, Zeker, Vergelijk
    Ref<GameObject> rowsContainer; // parent of the rows; its height follows them
    Ref<Label> message;            // what the last keep did, or that nothing is kept yet
    Ref<ConfigurationEntry> entry; // for a new name
    Ref<ConfigurationComparison> comparison;
    float rowHeight = 232; // row pitch

    void keep();    // the configuration on show, named after its door; the message says how it went
    void refresh(); // rebuilds the rows from the settings store

protected:
    void onEnable() override;
    void onDisable() override; // a delete left unconfirmed and the last message go

private:
    // runtime state
    std::string deleting;                // key whose "Zeker?" shows
    std::vector<std::string> comparing;  // keys marked, at most two

    void makeRow(GameObject& row, const KeptConfiguration& kept);
    void reopen(const std::string& key);
    void askDelete(const std::string& key);
    void remove(const std::string& key);
    void toggleCompare(const std::string& key);
    void setMessage(const std::string& text);
};

void registerKeptConfigurationList(TypeRegistry& registry);

} // namespace ds
