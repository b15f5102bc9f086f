#pragma once
// The series registry: the series in registration order, the current series, and the door tiles
// of the current series. Every view that needs the current series or door asks it.
#include "catalogue/DoorListHeights.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <string>
#include <utility>
#include <vector>

namespace ds {

class BeslagPositioner;
class Product;
class ProductInfo;
class Serie;
class TypeRegistry;

class SeriesManager : public Component {
public:
    std::string initialSerie; // scene-object name of the series made current at start-up
    Ref<GameObject> doorChoiceItemTemplate;       // one door tile
    Ref<GameObject> doorChoiceRenderItemTemplate; // the door picture inside a tile
    Ref<GameObject> doorChoicesContainer;         // parent of the tiles
    float itemHeight = kDoorTileRowPitch;  // row pitch of the tiles
    float itemWidth = kDoorTileColumnPitch; // column pitch of the tiles
    int numItemsHorizontal = kDoorTilesPerRow;
    Ref<GameObject> LSARCamera;
    Ref<GameObject> LSARMenu;
    Ref<GameObject> productKeuze;
    Ref<GameObject> kiesSerie;
    Ref<GameObject> kiesDeur;
    Ref<ProductInfo> productInfo;
    Ref<BeslagPositioner> draaiBeslagPositioner;

    void addSerie(Serie* serie); // appends (duplicates too) and hangs the series below the registry
    Serie* getCurrentSerie() const;
    Product* getCurrentProduct() const; // the current series' current door; none without
    Serie* getSerie(const std::string& serieName) const; // by scene-object name; none if absent
    int getSerieIndex(const Serie* serie) const;         // 0 when not registered
    // Shows serie alone, rebuilds the door tiles of the current series in name order, moves the
    // hardware anchor, then announces SerieChanged and ProductChanged. An unregistered serie hides
    // every series and keeps the current one.
    void activateSerie(const Ref<Serie>& serie);
    void activateSerie(const std::string& serieName); // by seriesName
    void nextSerie();    // wraps around; nothing happens without series
    void previousSerie();
    void nextDoor();
    void previousDoor();
    void showProduct(const Ref<Product>& door); // from the door list to the information panel
    // Appends a tile for product at the cursor. False (logged) when the templates or the
    // container cannot make a tile; nothing is built then.
    bool makeChoiceItem(const Ref<Product>& product);
    void init(); // start-up: the initial series, then the series choice panel

    const std::vector<Ref<Serie>>& registeredSeries() const { return series; }
    std::pair<int, int> tileCursor() const { return {x, y}; } // (column, row) of the next tile

protected:
    void onStart() override { init(); }

private:
    // runtime state
    std::vector<Ref<Serie>> series;
    Ref<Serie> currentSerie;
    int x = 0; // column of the next tile
    int y = 0; // row of the next tile

    void stepSerie(int step);
    bool canMakeTiles(); // the templates and container are set and complete; logs what is missing
    void makeTile(const Ref<Product>& product);
};

void registerSeriesManager(TypeRegistry& registry);

} // namespace ds
