#pragma once
// Switches between the series choice, the door list and the information panel, and starts
// placing the door in the room when the configurator is left.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace ds {

class PlacingStart;
class Serie;
class SeriesManager;
class TypeRegistry;

class SeriesChoice : public Component {
public:
    Ref<SeriesManager> seriesManager;
    Ref<GameObject> LSARCamera;
    Ref<GameObject> LSARMenu;
    Ref<GameObject> productKeuze;
    Ref<GameObject> kiesSerie;
    Ref<GameObject> kiesDeur;
    Ref<GameObject> productInfo;
    Ref<GameObject> ARCamera;
    Ref<PlacingStart> ARManager; // the room's mode switch
    Ref<GameObject> ProductObject;

    void enable();                                // the series choice panel alone
    void chooseSeries(const Ref<Serie>& serie);   // activates serie, then shows its door list
    void chooseDoor(const Ref<Serie>& serie);     // back to the door list of the current series
    void exit();                                  // back to the series choice, then start placing

protected:
    void onStart() override { enable(); }

private:
    void showDoorList();
};

void registerSeriesChoice(TypeRegistry& registry);

} // namespace ds
