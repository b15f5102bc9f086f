/*
 * Registers the room background's type with the registry passed in.
 */
#include "platform/render/RenderTypes.h"

#include "platform/render/RoomBackground.h"

namespace ds {

void registerRenderTypes(TypeRegistry& r) { registerRoomBackground(r); }

} // namespace ds
