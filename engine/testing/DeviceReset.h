#pragma once
// Restores the device facts to their defaults (an Android phone, portrait
// 1080x1920); every FrameDriver does it when it starts.
//
// Threading: the test's thread.

namespace Engine::Testing {
void ResetDevice();
}  // namespace Engine::Testing
