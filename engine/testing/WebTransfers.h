#pragma once
// What tests of web requests wait on.
//
// Threading: any thread.

#include <cstddef>

namespace Engine {

namespace Testing {
// Transfers of the process that the transfer thread has started and not yet
// finished or dropped. Tests wait on it (together with what their loopback
// server holds back) before stepping the next frame.
size_t UnfinishedWebTransfers();
}  // namespace Testing

}  // namespace Engine
