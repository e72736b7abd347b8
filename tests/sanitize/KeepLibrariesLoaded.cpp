// Linked into the executables that open a window, in the sanitizer build only. The GL driver
// (Mesa's DRI module) is unloaded when the window closes; its per-process allocations are then
// reachable from nothing, and their stacks point into memory that no longer names a library, so
// LeakSanitizer reports them and no suppression can match them. Keeping every library mapped
// until exit lets the leak check see the driver's globals like any other library's.
extern "C" int dlclose(void*) { return 0; }
