/*
 * Passes the given address to the platform's URL opener and registers that as an operation.
 */
#include "sharing/openURL.h"

#include "platform/reflection/TypeRegistry.h"
#include "platform/services/UrlOpener.h"

namespace ds {

void openURL::open(const std::string& url) { openUrl(url); }

void registeropenURL(TypeRegistry& r) { r.add<openURL>("openURL").operation("open", &openURL::open); }

} // namespace ds
