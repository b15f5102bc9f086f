#pragma once
// The retailer's brochure. On Android the packaged copy is moved into the persistent data folder
// before the first frame, so a PDF viewer can open it as an ordinary file; elsewhere the brochure
// button opens its web address.
#include "platform/core/Component.h"

#include <string>

namespace ds {

class TypeRegistry;

class PDFHandler : public Component {
public:
    std::string fileName;   // relative to the packaged data folder; the copy has the same name
    std::string onlinePath; // web address opened on platforms other than Android

    void openPDF();

protected:
    void onStart() override;

private:
    // runtime state
    std::string savePath; // the persistent data folder on Android, set before the first frame

    Routine copyBrochure();
};

void registerPDFHandler(TypeRegistry& registry);

} // namespace ds
