/*
 * Saves the current set-up in the initializer list, before setup replaces it, and hands it back in
 * the destructor.
 */
#include "platform/services/ScopedApplication.h"

#include <utility>

namespace ds {

ScopedApplication::ScopedApplication(ApplicationSetup setup) : previous_(Application::current()) {
    Application::setup(std::move(setup));
}

ScopedApplication::~ScopedApplication() { Application::restore(std::move(previous_)); }

} // namespace ds
