#include "engine/Object.h"

#include <cstdio>
#include <cstdlib>

#include "engine/Demangle.h"

namespace Engine::Detail {

void DeadRefDereferenced(const std::type_info& type) {
    std::fprintf(stderr,
                 "Engine::Ref<%s>: dereferenced after its object was destroyed. A Ref reads null once its "
                 "object is gone: test it (or use Get()) before using it.\n",
                 DemangledName(type).c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace Engine::Detail
