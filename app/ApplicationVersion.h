#pragma once
// The app's own version string ("1.23.4"), as the build manifest gives it.
// Set by the app shell at start-up; empty until then.
//
// Threading: main thread only.

#include <string>

class ApplicationVersion {
public:
    virtual ~ApplicationVersion() = default;
    static ApplicationVersion* instance;
    virtual std::string version() const = 0;
};
