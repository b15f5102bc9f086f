#pragma once
// Base of everything a Ref can point at: scene objects and components.
#include <memory>
#include <string>

namespace ds {

class Object {
public:
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const std::string& name() const = 0;
    // True from the destroy request until the end of the frame, when the object is deleted.
    bool isDestroyPending() const { return destroyPending_; }

protected:
    Object() = default;

private:
    template <class T> friend class Ref;
    friend class Engine;
    friend class GameObject;
    // Refs watch this; made when the first one does, as most objects are never referred to
    const std::shared_ptr<char>& lifeToken() const {
        if (!lifeToken_) lifeToken_ = std::make_shared<char>(0);
        return lifeToken_;
    }
    mutable std::shared_ptr<char> lifeToken_;
    bool destroyPending_ = false;
};

} // namespace ds
