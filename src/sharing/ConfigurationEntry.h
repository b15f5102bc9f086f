#pragma once
// The sheet that types a line on its own keyboard: a code to open ("Code invoeren") or a new name
// for a kept configuration. The keys are made from keyTemplate, one per character of `keys`, when
// the sheet is first shown. "OK" opens the code (a refused code keeps the sheet open with its
// message, and the configuration on show stays) or stores the name and goes back to the list.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <string>

namespace ds {

class CurrentConfiguration;
class Label;
class PanelManager;
class Transform;
class TypeRegistry;

class ConfigurationEntry : public Component {
public:
    Ref<CurrentConfiguration> configuration;
    Ref<Label> title;
    Ref<Label> text;    // the line typed so far
    Ref<Label> message; // why a code was refused
    Ref<GameObject> keyTemplate;   // a button with a label below it
    Ref<GameObject> keysContainer;
    std::string keys = "1234567890QWERTYUIOPASDFGHJKLZXCVBNM";
    int keysPerRow = 10;
    float keyWidth = 101;  // column pitch
    float keyHeight = 128; // row pitch
    int maxLength = 40;
    Ref<PanelManager> sheets;
    Ref<Transform> entryPanel; // this sheet
    Ref<Transform> keptPanel;  // where a new name goes back to

    void enterCode(); // bound to "Code invoeren"
    void rename(const std::string& key, const std::string& name);
    void type(const std::string& characters); // up to maxLength in all
    void erase();                             // the last character, however many bytes it takes
    void space() { type(" "); }
    void confirm(); // "OK"

protected:
    void onCreate() override;

private:
    // runtime state
    std::string typed;
    std::string renaming; // the kept configuration's key; empty while a code is typed

    void begin(const std::string& heading, const std::string& start);
    void showTyped();
};

void registerConfigurationEntry(TypeRegistry& registry);

} // namespace ds
