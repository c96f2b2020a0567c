// A shared library that is no COM server: it lacks DllGetClassObject.
extern "C" __attribute__((visibility("default"))) int MirsekTestNotAServer() { return 1; }
