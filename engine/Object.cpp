#include "engine/Object.h"

namespace Engine {

Object::Object() : alive_(std::make_shared<bool>(true)) {}

Object::~Object() { *alive_ = false; }

}  // namespace Engine
