/*
 * Reads the extractor's counters and writes them to an optional bar and an optional label. The
 * same show() runs at enabling and at each late update, so the view is set before the first
 * update.
 */
#include "shell/ExtractionProgress.h"

#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "shell/ExtractFilesFromObb.h"

#include <string>

namespace ds {

void ExtractionProgress::onEnable() { show(); }
void ExtractionProgress::onStart() { requireSet(*this, &ExtractionProgress::extractor); }
void ExtractionProgress::onLateUpdate() { show(); }

void ExtractionProgress::show() {
    // Silent here because onStart reports the missing extractor; this runs every frame.
    if (!extractor) return;
    const int total = extractor->fileCount();
    const int done = extractor->filesDone();
    if (bar) {
        const Vec2 anchor = bar->anchorMax();
        // 2 of 5 files gives 0.4; a total of 0 gives 0 instead of a division by zero.
        const float share = total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 0.0f;
        if (anchor.x != share) bar->setAnchorMax(Vec2(share, anchor.y));
    }
    if (label) label->text = total > 0 ? std::to_string(done) + " / " + std::to_string(total) : std::string();
}

void registerExtractionProgress(TypeRegistry& r) {
    r.add<ExtractionProgress>("ExtractionProgress")
        .field("extractor", &ExtractionProgress::extractor, Required)
        .field("bar", &ExtractionProgress::bar)
        .field("label", &ExtractionProgress::label);
}

} // namespace ds
