#pragma once
// One T per engine: made on first use, destroyed with the engine. T's constructor gets the engine
// and may add frame hooks that capture `this`; the engine's hooks own the instance.
#include "platform/core/Engine.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace ds {

template <class T> T& engineLocal(Engine& engine) {
    static std::vector<std::pair<Engine*, std::weak_ptr<T>>> instances;
    std::erase_if(instances, [](const auto& e) { return e.second.expired(); });
    for (auto& [owner, weak] : instances)
        if (owner == &engine) return *weak.lock();
    auto made = std::make_shared<T>(engine);
    instances.emplace_back(&engine, made);
    engine.addHook(FramePhase::EndOfFrame, [keep = made] {});
    return *made;
}

} // namespace ds
