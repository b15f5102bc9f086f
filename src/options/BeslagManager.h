#pragma once
// The hardware registry: every hardware item of the scene, the current (shown) one, the rule that
// decides which items fit the current series and opening type, and the two hardware tile grids.
#include "catalogue/HardwareRegistry.h"
#include "options/BeslagMateriaal.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ds {

class Beslag;
class BeslagPositioner;
class Serie;
class TypeRegistry;
class optieKeuzeManager;
class schuifsysteemManager;

class BeslagManager : public HardwareRegistry {
public:
    std::string initialBeslag; // the item shown at start; also the default turning-door item
    Ref<GameObject> beslagChoiceItemTemplate;        // turning-door hardware tile
    Ref<GameObject> beslagCloiceRenderItemTemplate;  // the 3D preview inside a tile
    Ref<GameObject> slidingBeslagChoiceItemTemplate; // sliding-door hardware tile
    Ref<GameObject> beslagChoicesContainer;          // grid of the turning-door tiles
    Ref<GameObject> slidingBeslagChoicesContainer;   // grid of the sliding-door tiles
    Ref<optieKeuzeManager> optieKeuzeMngr;           // the sliding flag, and the series registry
    Ref<schuifsysteemManager> _schuifsysteemManager; // the active sliding system
    Ref<BeslagPositioner> draaiBeslagPositioner;
    Ref<BeslagPositioner> schuifBeslagPositioner;
    Ref<Serie> vesperSerie;
    Ref<Serie> vesper2Serie;
    float itemHeight = 422;        // row pitch of the turning-door grid
    float slidingItemHeight = 422; // row pitch of the sliding-door grid
    float itemWidth = 561;         // column pitch of both grids
    std::int32_t numItemsHorizontal = 1;

    static BeslagManager* getInstance(); // the first one in the loaded scene, none without
    Beslag* getCurrentBeslag() const;
    // Appends (duplicates too); the item is shown exactly when its name is initialBeslag, and is
    // then the current one. Always true.
    bool addBeslag(Beslag* beslag);
    // Whether the item fits the current series, the chosen opening type and the active sliding
    // system. Without a current series no series rule matches except the Vesper 2 one.
    bool isCompatibleWithCurrentSerie(const Beslag& beslag) const;
    bool containsCompatibleBeslag(BeslagMateriaal finish) const; // some registered item of that finish fits
    bool hasPricedItemForCurrentSerie() const override;
    std::int32_t getBeslagIndex(const Beslag* beslag) const;     // 0 when not registered
    Beslag* getBeslag(const std::string& beslagName) const;      // by scene-object name; none if absent
    // Shows the item alone and makes it current, moves both hardware anchors, then announces
    // BeslagChanged. An unregistered item hides every item and keeps the current one.
    void activateBeslag(const Ref<Beslag>& beslag);
    void activateBeslag(const std::string& beslagName); // by scene-object name
    void activateDefaultNonSlidingBeslag();
    // When the current item no longer fits (series, opening type, sliding system), the current
    // series' defaultBeslag takes its place if it fits, else the first registered item that does.
    // Runs on every series change; bound where the opening type or the sliding system changes.
    void replaceIncompatibleBeslag();
    void nextBeslag(); // wraps around; nothing happens without items
    void previousBeslag();
    void activateAllBeslag(); // shows every item; the current one and the anchors stay
    // Adds a tile for the item to the grid of the current opening type when the item fits there.
    // Nothing is built (logged) when the templates or the container cannot make a tile.
    void makeChoiceItem(const Ref<Beslag>& beslag);
    // Empties the grid of the current opening type, restarts all four grid counters and lists the
    // fitting items of the finish, the current item's tile marked; only that grid is shown. Then
    // announces AfwerkingChanged and BeslagChanged. Nothing changes (logged) when the templates or
    // the container cannot make a tile.
    void activateAfwerking(BeslagMateriaal finish);

    const std::vector<Ref<Beslag>>& registeredBeslag() const { return beslagen; }

    BeslagManager();

private:
    // runtime state
    std::vector<Ref<Beslag>> beslagen;
    Ref<Beslag> currentBeslag;
    std::int32_t x = 0;  // next column of the turning-door grid
    std::int32_t y = 0;  // next row of the turning-door grid
    std::int32_t sx = 0; // the same for the sliding-door grid
    std::int32_t sy = 0;

    struct Grid {
        Ref<GameObject> BeslagManager::*tileTemplate;
        Ref<GameObject> BeslagManager::*container;
        std::int32_t BeslagManager::*column;
        std::int32_t BeslagManager::*row;
        float BeslagManager::*rowHeight;
    };
    static const Grid turningGrid;
    static const Grid slidingGrid;

    const Serie* currentSerie() const;
    bool slidingDoorChosen() const;
    bool stainlessSystemActive() const;
    bool canBuildTiles(const Grid& grid) const; // logs what is missing
    void showOnly(const std::function<bool(const Beslag&)>& chosen);
    void stepBeslag(int step);
    void fitContainer(const Grid& grid);
};

void registerBeslagManager(TypeRegistry& registry);

} // namespace ds
