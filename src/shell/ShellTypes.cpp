/*
 * Gathers the shell's component registrations behind one call, so the caller needs a TypeRegistry
 * but none of the component headers. Each call hands on the same registry, and the components do
 * not depend on this function otherwise. A component added to the list needs its header above as
 * well as its call below.
 */
#include "shell/ShellTypes.h"

#include "shell/ActiveMark.h"
#include "shell/ChosenFill.h"
#include "shell/AnalyticsEventOnStart.h"
#include "shell/AnalyticsManager.h"
#include "shell/BackButtonInvoker.h"
#include "shell/ClickOnEnable.h"
#include "shell/DebugOnEnable.h"
#include "shell/EmptyNote.h"
#include "shell/ExitOnEscape.h"
#include "shell/ExtractFilesFromObb.h"
#include "shell/ExtractionProgress.h"
#include "shell/LoadNextSceneImmediately.h"
#include "shell/PanelManager.h"
#include "shell/PictureFolderPicker.h"
#include "shell/ScreenTimeout.h"
#include "shell/ScrollToLeftOnEnable.h"
#include "shell/ScrollToTop.h"
#include "shell/ScrollToTopOnEnable.h"
#include "shell/SpriteToggler.h"
#include "shell/VersionChecker.h"
#include "shell/enableOnlyOnce.h"
#include "shell/hideOnIos.h"
#include "shell/hideOnStart.h"
#include "shell/sceneObjectDebugMonitor.h"
#include "shell/watchDog.h"

namespace ds {

void registerShellTypes(TypeRegistry& r) {
    registerExtractFilesFromObb(r);
    registerExtractionProgress(r);
    registerLoadNextSceneImmediately(r);
    registerVersionChecker(r);
    registerPanelManager(r);
    registerenableOnlyOnce(r);
    // One call, two types: ScreenTimeout goes in first, because ScreenTimeoutOnEnable is then
    // added with it as its base.
    registerScreenTimeout(r);
    registerExitOnEscape(r);
    registerBackButtonInvoker(r);
    registerClickOnEnable(r);
    // hideOnIos is an empty class, yet it is registered like the others, so its type name is known
    // to the registry.
    registerhideOnIos(r);
    registerhideOnStart(r);
    registerScrollToTop(r);
    registerScrollToTopOnEnable(r);
    registerScrollToLeftOnEnable(r);
    registerSpriteToggler(r);
    registerActiveMark(r);
    registerChosenFill(r);
    registerEmptyNote(r);
    registerDebugOnEnable(r);
    registersceneObjectDebugMonitor(r);
    registerwatchDog(r);
    registerAnalyticsManager(r);
    registerAnalyticsEventOnStart(r);
    registerPictureFolderPicker(r);
}

} // namespace ds
