/*
 * Words the owner part of a null report and hands the finished message to the log as an exception
 * object.
 */
#include "core/nodes/NullChecker.h"

#include "core/Debug.h"
#include "core/SystemExceptions.h"

namespace Utilities::Extensions::NullCheckerDetail {

std::string OwnerText(const Engine::Object* owner) {
    if (!owner)
        return "null";
    // Reads through owner, so the null return must stay above.
    return owner->name() + " (" + Moorfield::Core::FullTypeName(typeid(*owner)) + ")";
}

void Report(const std::string& message) {
    Moorfield::Core::Debug::LogException(Moorfield::Core::NullReferenceException(message));
}

}  // namespace Utilities::Extensions::NullCheckerDetail
