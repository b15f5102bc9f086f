/*
 * Starts FreeType on the first call and gives later callers the same handle, or the same null
 * after a failed start.
 */
#include "platform/text/FreeTypeLibrary.h"

#include "platform/core/Log.h"

namespace ds {

FT_Library freeTypeLibrary() {
    static FT_Library library = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) logError("TEXT: FreeType could not start");
        return l;
    }();
    return library;
}

} // namespace ds
