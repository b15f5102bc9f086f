/*
 * Registers the three test components under the names that scene files use, tying each name to a
 * member pointer. Tests need this call before they look up or create the types by name.
 */
#include "support/TestComponents.h"

namespace ds::test {

void registerTestComponents(TypeRegistry& r) {
    r.add<Recorder>("Recorder").field("label", &Recorder::label);
    // Target's hits is left out, so a test reads it from the component itself rather than by field
    // name.
    r.add<Target>("Target")
        .field("last", &Target::last)
        .operation("select", &Target::select)
        .operation("ping", &Target::ping)
        .operation("setCount", &Target::setCount)
        .operation("follow", &Target::follow)
        .operation("aim", &Target::setCount) // one name, two argument types
        .operation("aim", &Target::follow);
    // Scale goes through its accessors: setting 3 reads back as 6.
    r.add<Probe>("Probe")
        .field("flag", &Probe::flag)
        .field("count", &Probe::count)
        .field("size", &Probe::size)
        .field("weight", &Probe::weight)
        .field("label", &Probe::label)
        .field("mood", &Probe::mood)
        .field("v2", &Probe::v2)
        .field("v3", &Probe::v3)
        .field("color", &Probe::color)
        .field("turn", &Probe::turn)
        .field("object", &Probe::object)
        .field("anchor", &Probe::anchor)
        .field("target", &Probe::target)
        .field("swatch", &Probe::swatch)
        .field("names", &Probe::names)
        .field("objects", &Probe::objects)
        .field("widths", &Probe::widths)
        .field("onClick", &Probe::onClick)
        .property("scale", &Probe::scale, &Probe::setScale);
}

} // namespace ds::test
