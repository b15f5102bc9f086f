#pragma once
// Sets up the application for the lifetime of a test or a run, and puts the previous set-up back
// after.
#include "platform/services/Application.h"

namespace ds {

class ScopedApplication {
public:
    explicit ScopedApplication(ApplicationSetup setup);
    ~ScopedApplication();
    ScopedApplication(const ScopedApplication&) = delete;
    ScopedApplication& operator=(const ScopedApplication&) = delete;

private:
    ApplicationSetup previous_;
};

} // namespace ds
