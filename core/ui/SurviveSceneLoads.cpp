/*
 * Flags its node to outlive scene loads and destroys it on request.
 */
#include "core/ui/SurviveSceneLoads.h"

#include "engine/Node.h"

void SurviveSceneLoads::Start() {
    node()->SetSurviveSceneLoads(true);
}

void SurviveSceneLoads::Destroy() {
    Engine::Node::Destroy(node());
}
