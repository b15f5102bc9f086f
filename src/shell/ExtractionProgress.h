#pragma once
// Shows how far the start-up copy is: the bar's fill grows from the left with the files done, the
// label reads "2 / 5". Both stay empty while no copy runs.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ds {

class ExtractFilesFromObb;
class Label;
class RectTransform;
class TypeRegistry;

class ExtractionProgress : public Component {
public:
    Ref<ExtractFilesFromObb> extractor;
    Ref<RectTransform> bar; // the fill: its right anchor follows the share of files done
    Ref<Label> label;

protected:
    void onEnable() override;
    void onStart() override; // reports a missing extractor once
    void onLateUpdate() override; // after the copy's routines have moved on in this frame

private:
    void show();
};

void registerExtractionProgress(TypeRegistry& registry);

} // namespace ds
