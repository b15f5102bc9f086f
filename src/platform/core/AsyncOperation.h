#pragma once

namespace ds {

// Something that completes on a later frame (a download, a screen capture); routines can wait for it.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool isDone() const = 0;
};

} // namespace ds
