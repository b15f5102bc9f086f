#pragma once
// Where screen captures read their pictures from: whatever draws the frames.
#include "platform/image/FramePixels.h"

namespace ds {

class FrameSource {
public:
    virtual ~FrameSource() = default;
    // The last finished frame, into out; its buffer is reused when it has the size already.
    virtual void readFrame(FramePixels& out) = 0;
};

} // namespace ds
