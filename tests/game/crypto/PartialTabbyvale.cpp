// Test library with the hash entry point only; its hash is a fixed text and its result is false, so a
// test can tell that the bridge used it and ignored the library's boolean.
#include <cstring>

extern "C" __attribute__((visibility("default"))) bool CheckHash(const char* /*data*/, char* hashOut) {
    std::strcpy(hashOut, "partial-library-hash");
    return false;
}
