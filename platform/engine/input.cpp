/*
 * Converts a touch's device-pixel places to design space through the current director on each
 * call, storing no result.
 */
#include "platform/engine/input.h"

#include "platform/engine/director.h"

namespace engine {

vec2 touch::location() const { return director::instance().convert_to_gl(view); }
vec2 touch::previous_location() const { return director::instance().convert_to_gl(previous_view); }
vec2 touch::start_location() const { return director::instance().convert_to_gl(start_view); }

}  // namespace engine
