#pragma once
// The crash reporter's front lives in the core library (core/BugSnagHelper.h);
// this include stays for the files whose includes have not followed yet.

#include "core/BugSnagHelper.h"
