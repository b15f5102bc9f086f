// D-Bus, opened by SDL's video subsystem, keeps an allocation for the life of the process that is
// not ours to free. Read by LeakSanitizer when it is built in.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
