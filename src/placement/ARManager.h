#pragma once
// Chooses between ground-plane placement and the fallback (LSAR) arrangement each time placing
// starts, and switches the scene between the placement modes: it re-parents the door model, resets
// its local pose where a mode asks for it, gives it the layer of its new parent and turns the
// placement menus on and off. A missing reference is logged and its step skipped. Leaving the room
// (showInConfigurator) stands the door behind the configurator's sheets with nothing of the room
// left live; the door can be selected and dragged only in ground-plane mode. When the room is a photo
// (PhotoDoorway), placing puts the door into the photo's doorway instead.
#include "catalogue/PlacingStart.h"
#include "placement/ARMode.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace ds {

class Animator;
class ObjectSelectHandler;
class PhotoDoorway;
class Transform;
class TypeRegistry;

class ARManager : public PlacingStart {
public:
    Ref<Transform> LSARPlacingDoorChild;   // the placing spot
    Ref<Transform> LSARConfirmedDoorChild; // parent after a confirmed fallback placement
    Ref<Transform> ARDoorChild;            // holder of the door in ground-plane mode
    Ref<Transform> doorObject;             // root of the 3D door model
    Ref<Transform> LSARDoorPositionObject; // reset together with the door when fallback placing starts
    Ref<Transform> buttonBar;
    Ref<GameObject> LSARMenuGUI;
    Ref<GameObject> ARMenuGUI;
    Ref<GameObject> bevestigKnop; // the confirm button
    Ref<GameObject> trackerParent;
    Ref<GameObject> trackerGroundPlane;
    Ref<GameObject> fallbackLSAR;
    Ref<GameObject> LSARParent;
    Ref<GameObject> trackerCamera;
    Ref<GameObject> trackerCameraLSAR;
    Ref<GameObject> dragCollider;
    Ref<GameObject> trackerObject;
    Ref<GameObject> groundplane;
    Ref<GameObject> planefinder;
    Ref<Animator> doorAnimator;
    Ref<Transform> configuratorDoorChild; // parent of the door while the configurator is shown
    Ref<ObjectSelectHandler> objectSelectHandler; // the door's selection; live in ground-plane mode only
    Ref<PhotoDoorway> photoDoorway; // the room's photo with its marked doorway; placing goes there once it is marked
    Ref<GameObject> photoMenuGUI;   // shown in photo mode
    bool trackerGroundSupport = false; // ground-plane placement can be used; decided when placing starts
    bool arCoreSupport = false;

    // The photo's doorway when the room is a photo; else ground-plane mode when the device
    // supports it, else the placing spot.
    void setModeLSARPlacing() override;
    void setModeLSARConfirmed(); // the fallback door stays where it is
    void setModeARMarker();
    void setModeNone();          // hides the door and both placement menus
    // The door in the photo's doorway (its marks, or the defaults until it is marked); placing as ever
    // when the room is no photo.
    void setModePhoto();
    void setLastMode();          // re-enters the mode recorded last (placing for None)
    // Leaves the room: no placement mode (None, so the next visit starts placing afresh), the floor
    // finder and the fallback arrangement off, the door released and shown at configuratorDoorChild.
    void showInConfigurator();

    ds::ARMode mode() const { return ARMode; }

protected:
    void onStart() override;
    void onLateUpdate() override; // in photo mode a room without a doorway (no photo) places the door again

private:
    // runtime state
    ds::ARMode ARMode = ds::ARMode::LSARPlacing; // the mode most recently entered

    void setlayerToParentLayer(Transform& target);
    // Re-parents keeping the world pose; false (logged) when either reference is missing.
    template <class P> bool reparent(Ref<Transform> ARManager::*object, Ref<P> ARManager::*parent);
    void enableAnimator(bool enabled);
    void showMenus(bool lsarMenu, bool arMenu);
    void activateDoor(bool active);
    void resetLocalPose(Ref<Transform> ARManager::*object);
    void enableSelection(bool enabled);
    void leavePhoto();
};

void registerARManager(TypeRegistry& registry);

} // namespace ds
