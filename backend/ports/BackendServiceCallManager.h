#pragma once
// The app shell's port to the backend client lives in app/ports; this include
// stays for the boot and program files whose includes have not followed yet.

#include "app/ports/BackendServiceCallManager.h"
