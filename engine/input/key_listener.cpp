/*
 * Creates key listeners; the returned pointer holds the first reference.
 */
#include "engine/input/key_listener.h"

namespace stage {

RefPtr<KeyListener> KeyListener::create() { return makeRef<KeyListener>(); }

}  // namespace stage
