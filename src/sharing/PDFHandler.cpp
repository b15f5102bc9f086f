/*
 * Copies a packaged brochure to a local folder at start on Android, and on request opens either
 * that copy or a web address. onStart launches copyBrochure, which also sets the savePath that
 * openPDF relies on.
 */
#include "sharing/PDFHandler.h"

#include "platform/core/Log.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/services/Application.h"
#include "platform/services/Download.h"
#include "platform/core/FileSystem.h"
#include "platform/services/UrlOpener.h"

namespace ds {

void PDFHandler::onStart() {
    // Other platforms open onlinePath, so they need no local copy.
    if (Application::platform() != RuntimePlatform::Android) return;
    startRoutine(copyBrochure());
}

Routine PDFHandler::copyBrochure() {
    // Set before the wait and kept if the copy fails, so openPDF can still reach a copy from an
    // earlier start.
    savePath = Application::persistentDataPath();
    std::shared_ptr<Download> download = Download::start(Application::packagedDataPath() + "/" + fileName);
    co_await *download;
    // A failed read must not replace a good copy of an earlier start with nothing.
    if (!download->error().empty()) {
        logError("Cannot copy the brochure " + fileName + ": " + download->error(), this);
        co_return;
    }
    const std::string error = writeAllBytes(savePath + "/" + fileName, download->bytes());
    if (error.empty()) logInfo("Done moving " + fileName, this);
    else logError(error, this);
}

void PDFHandler::openPDF() {
    if (Application::platform() == RuntimePlatform::Android) openUrl("file://" + savePath + "/" + fileName);
    else openUrl(onlinePath);
}

void registerPDFHandler(TypeRegistry& r) {
    r.add<PDFHandler>("PDFHandler")
        .field("fileName", &PDFHandler::fileName)
        .field("onlinePath", &PDFHandler::onlinePath)
        .operation("openPDF", &PDFHandler::openPDF);
}

} // namespace ds
