/*
 * Creates touch listeners; the returned pointer holds the first reference.
 */
#include "engine/input/touch_listener.h"

namespace stage {

RefPtr<TouchListener> TouchListener::create() { return makeRef<TouchListener>(); }

}  // namespace stage
